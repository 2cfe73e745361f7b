#!/usr/bin/env bash
# A private apt for the web build: its own sources (the machine's Debian mirrors, with deb-src),
# state and cache under the web cache, so fetching sources never touches the machine's apt set-up.
# Sourced by deps.sh; defines web_apt and needs WEB_CACHE.

web_apt_setup() {
  local root="$WEB_CACHE/apt"
  mkdir -p "$root/sources.list.d" "$root/state/lists/partial" "$root/cache/archives/partial" "$root/preferences.d"
  : >"$root/state/status"
  # The same mirrors as the machine's own list, each with its sources too.
  local machine=/etc/apt/sources.list.d/debian.sources uris=""
  if [ -f "$machine" ]; then
    uris=$(awk '/^URIs:/ && !/security/ {print $2; exit}' "$machine")
  fi
  [ -n "$uris" ] || uris=http://deb.debian.org/debian
  cat >"$root/sources.list.d/web.sources" <<SRC
Types: deb deb-src
URIs: $uris
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  cat >"$root/apt.conf" <<CONF
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$root/sources.list.d";
Dir::Etc::Preferences "/dev/null";
Dir::Etc::PreferencesParts "$root/preferences.d";
Dir::State "$root/state";
Dir::State::status "$root/state/status";
Dir::Cache "$root/cache";
Debug::NoLocking "true";
APT::Sandbox::User "root";
CONF
  export APT_CONFIG="$root/apt.conf"
  # Lists older than a day are fetched again; otherwise a second build asks the network nothing.
  if [ -z "$(find "$root/state/lists" -maxdepth 1 -name '*Sources*' -mtime -1 2>/dev/null | head -1)" ]; then
    apt-get update -qq
  fi
}

# web_src_version PKG: the version apt would fetch of the source package PKG.
web_src_version() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1
}

# web_src_fetch PKG VERSION DIR: unpacks that source package into DIR (and prints the tree).
web_src_fetch() {
  local pkg=$1 ver=$2 dir=$3
  mkdir -p "$dir"
  (cd "$dir" && apt-get source -qq "$pkg=$ver" >/dev/null)
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1
}

# web_deb_fetch PKG DIR: unpacks the binary package PKG (for header-only libraries) into DIR.
web_deb_fetch() {
  local pkg=$1 dir=$2
  mkdir -p "$dir"
  (cd "$dir" && apt-get download -qq "$pkg" && dpkg-deb -x ./*.deb . && rm -f ./*.deb)
}
