// SPDX-License-Identifier: MIT
#include "platform/platform.hpp"

#include "platform/backup.hpp"
#include "platform/clock.hpp"
#include "platform/console.hpp"
#include "platform/graphics/graphics.hpp"
#include "platform/interrupt.hpp"
#include "platform/output_folder.hpp"
#include "platform/printer_device.hpp"
#include "platform/random.hpp"
#include "platform/table_path.hpp"

namespace platform {

// Puts process-wide settings back to their starting values: null drops an installed device, an
// empty name clears the theme or folder, and 1 is the generator's initial state. Devices must be
// installed after this call.
void reset() {
    set_console(nullptr);
    set_printer_device(nullptr);
    set_graphics(nullptr);
    reset_graphics();
    set_clock({});
    seed_random(1);
    reset_table_dirs();
    set_theme("");
    reset_stop();
    set_output_folder("");
    reset_backups();
}

} // namespace platform
