/*
 * Holds the one table of commands, which parsing, the lookup by name and the suggestions for
 * mistyped names all go through.
 */
#include "cli/commands.h"

#include "cli/add_command.h"
#include "cli/completion_command.h"
#include "cli/delete_command.h"
#include "cli/edit_command.h"
#include "cli/entries_command.h"
#include "cli/export_command.h"
#include "cli/import_command.h"
#include "cli/list_command.h"
#include "cli/report_command.h"
#include "cli/undo_command.h"
#include "cli/view_command.h"

namespace inkwick::cli {

std::span<const CommandShape* const> all_commands() {
  // Static, so the returned span stays valid after the call. The order here is the order in which
  // messages list commands.
  static const CommandShape* const kCommands[] = {
      &list_command(),
      &view_command(),
      &add_command(),
      &export_command(),
      &entries_command(),
      &delete_command(),
      &edit_command(),
      &undo_command(),
      &import_command(),
      &report_command(),
      &completion_command(),
  };
  return kCommands;
}

// Matches the whole name exactly; null means no such command.
const CommandShape* command_named(std::string_view name) {
  for (const CommandShape* shape : all_commands()) {
    if (shape->name == name) return shape;
  }
  return nullptr;
}

}  // namespace inkwick::cli
