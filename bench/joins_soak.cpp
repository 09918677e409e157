// SPDX-License-Identifier: MIT
// Soak of the joins: for each level file given, the regions its joins leave apart and the walk
// from the entrance over the map with its joins opened (the joins' tests' own walk): floor it
// never reaches, and anything but floor it reaches. Not part of the tests: bench/joins_soak.sh
// builds the levels and runs it.
//   joins_soak FILE...
#include "open_walk.hpp"
#include "sheet/plan/plan.hpp"
#include "sheet/read/reader.hpp"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    long levels = 0, regions = 0, joins = 0, narrow = 0, wading = 0, apart = 0, unwalked = 0,
         failed = 0;
    for (int k = 1; k < argc; ++k) {
        try {
            const sheet::Level level = sheet::read_level_file(argv[k]);
            const sheet::JoinPlan plan = sheet::plan_joins(level.map);
            ++levels;
            regions += plan.regions.count;
            joins += static_cast<long>(plan.joins.size());
            for (const sheet::Join& join : plan.joins) {
                narrow += join.width == 1;
                wading += join.wades;
            }
            apart += static_cast<long>(plan.unjoined.size());
            const bool joined = plan.unjoined.empty();
            bool walks = true;
            if (plan.entrance) {
                const sheet::Plan open =
                    sheet::make_plan(level, sheet::Copy{false, false, sheet::JoinMode::open}, plan);
                const sheet_test::Walked walked = sheet_test::walk_open_plan(open);
                walks = walked.started && walked.unreached == 0 && walked.strayed == 0;
                if (!walked.started)
                    std::printf("%s: no floor at the entrance to walk from\n", argv[k]);
                if (walked.unreached > 0)
                    std::printf("%s: %d floor probes not reached, the first at (%.1f, %.1f)\n",
                                argv[k], walked.unreached, walked.first_unreached.x,
                                walked.first_unreached.y);
                if (walked.strayed > 0)
                    std::printf("%s: %d probes off the floor reached, the first at (%.1f, %.1f)\n",
                                argv[k], walked.strayed, walked.first_strayed.x,
                                walked.first_strayed.y);
            }
            if (!joined) {
                std::printf("%s: %zu of %d regions left apart:", argv[k], plan.unjoined.size(),
                            plan.regions.count);
                for (int region : plan.unjoined)
                    std::printf(" %d", region);
                std::printf("\n");
            }
            unwalked += !walks;
            failed += !joined || !walks;
        } catch (const std::exception& e) {
            std::printf("%s: %s\n", argv[k], e.what());
            ++failed;
        }
    }
    std::printf("%ld levels, %ld regions, %ld joins (%ld one square wide, %ld across water); "
                "%ld regions left apart; %ld walks that missed floor or strayed; %ld levels "
                "failed\n",
                levels, regions, joins, narrow, wading, apart, unwalked, failed);
    return failed == 0 ? 0 : 1;
}
