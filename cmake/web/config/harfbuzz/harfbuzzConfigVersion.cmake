# The version of Debian 12's package this config stands for; any request of the same major is met.
set(PACKAGE_VERSION "6.0.0")
include("${CMAKE_CURRENT_LIST_DIR}/../SameMajor.cmake")
