/*
 * Prints the result of a content check as a line per gap, a table per area, totals and a verdict,
 * which is also returned as 0 or 1. One pass over the items prints the gaps and fills the tally,
 * so the table has to come after it. The required set decides which gaps are stressed, and the
 * report uses it for the verdict.
 */
#include <array>
#include <cstdio>
#include <map>

#include "check/ContentCheck.hpp"

namespace zolva::contentcheck {

int PrintReport(const Options& opt, bool quiet) {
    Report report = Check(opt);
    std::map<std::string, std::array<int, 4>> perArea;
    for (const auto& item : report.items) {
        // The status value is the column, so the enum must stay in the order ok, missing, unmet,
        // broken, or the table shows counts under the wrong heading.
        perArea[item.area][static_cast<int>(item.status)]++;
        if (item.status == Status::Ok) continue;
        bool req = opt.required.count(item.area) > 0;
        if (item.status == Status::Broken) {
            std::printf("BROKEN  %s: %s (%s; referred to by %s)\n", item.file.c_str(), item.problem.c_str(),
                        item.what.c_str(), item.where.c_str());
        } else if (item.status == Status::Unmet) {
            // Quiet hides only gaps in areas that are not required; broken items are printed
            // regardless.
            if (req || !quiet)
                std::printf("%s %s %s: %s\n", req ? "UNMET  " : "unmet  ", item.file.c_str(),
                            item.where.c_str(), item.problem.c_str());
        } else if (req || !quiet) {
            std::printf("%s %s (%s; referred to by %s)\n", req ? "MISSING" : "missing", item.file.c_str(),
                        item.what.c_str(), item.where.c_str());
        }
    }
    std::printf("\n%-10s %6s %8s %6s %7s\n", "area", "ok", "missing", "unmet", "broken");
    for (const auto& area : Areas()) {
        auto it = perArea.find(area);
        if (it == perArea.end()) continue;
        std::printf("%-10s %6d %8d %6d %7d%s\n", area.c_str(), it->second[0], it->second[1], it->second[2],
                    it->second[3], opt.required.count(area) ? "  required" : "");
    }
    int missing = report.Count(Status::Missing), unmet = report.Count(Status::Unmet);
    int broken = report.Count(Status::Broken);
    std::printf(
        "\ncontent-check: %zu items, %d present, %d still missing, %d rules unmet (%d of these required), "
        "%d broken\n",
        report.items.size(), report.Count(Status::Ok), missing, unmet, report.RequiredGaps(opt.required),
        broken);
    bool ok = report.Passed(opt.required);
    std::printf("content-check: %s\n", ok ? "passed" : "FAILED");
    return ok ? 0 : 1;
}

}  // namespace zolva::contentcheck
