/*
 * Holds the help texts the tabulo command prints: kUsage for the command as a whole and one text
 * per subcommand. They are plain constants with no logic of their own. They state rules the
 * commands keep, such as exit statuses 0, 1 and 2, a --wait default of 120 seconds, and that
 * showing the settings never creates the settings file. A change to a command's options or output
 * needs the matching text changed with it.
 */
#include "cli/commands.h"

namespace tabulo::cli {

// The overall usage gives each subcommand its full option line, followed by a description in an
// indented column.
const char* const kUsage =
    "usage: tabulo COMMAND [ARGS]\n"
    "\n"
    "Moves formatted tables between workbooks and DXF drawings.\n"
    "\n"
    "commands:\n"
    "  export WORKBOOK DRAWING.dxf [--sheet NAME|N] [--range A1:F40] [--at X,Y[,Z]]\n"
    "         [--quiet] [--wait SECONDS]\n"
    "                      export a sheet of an .xls, .xlsx or .ods workbook into the\n"
    "                      drawing as a table (the drawing is created when it does\n"
    "                      not exist)\n"
    "  load DRAWING.dxf [--id N | --handle H | --block NAME] -o WORKBOOK.xlsx [--force]\n"
    "       [--wait SECONDS]\n"
    "                      rebuild a table of the drawing as a formatted workbook\n"
    "  list DRAWING.dxf [--json]\n"
    "                      list the tables of a drawing\n"
    "  options [--color-mapping layer|xls] [--scale N] [--font layer|xls] [--wait SECONDS]\n"
    "                      show or change the export settings\n"
    "  about               show the product and its version\n"
    "  help                show the help pages\n"
    "\n"
    "Run 'tabulo COMMAND --help' for one command's help; 'tabulo --version' for the version.\n"
    "Exit status: 0 success, 1 an error was reported, 2 a usage error.\n"
    "A command that rewrites a file (export, load --force, options) waits while another\n"
    "one writes the same file, up to --wait SECONDS (default 120; 0 = do not wait).\n";

// The figure of about 1,800 rows is only prose. The real limit follows from the sheet's columns
// and merged areas, and the refusal happens before any work.
const char* const kExportUsage =
    "usage: tabulo export WORKBOOK DRAWING.dxf [--sheet NAME|N] [--range A1:F40]\n"
    "                     [--at X,Y[,Z]] [--quiet] [--wait SECONDS]\n"
    "\n"
    "Exports a sheet of WORKBOOK (.xls, .xlsx or .ods) into DRAWING.dxf as a table\n"
    "block inserted in model space at X,Y,Z (default 0,0,0; X,Y means Z = 0). The\n"
    "drawing is created when it does not exist; an existing drawing keeps everything\n"
    "it holds and is replaced only when the export succeeded. The workbook is only read.\n"
    "Colours, scale and fonts follow the settings ('tabulo options').\n"
    "\n"
    "  --sheet NAME|N   the sheet by its name or its position from 1 (default: the\n"
    "                   sheet that was active when the workbook was saved)\n"
    "  --range A1:F40   exactly this block of cells, as a table of its own: its first\n"
    "                   row and column become the table's row 1 and column 1\n"
    "                   (default: from A1 to the end of the sheet's used range). A\n"
    "                   merged area crossing the range's edge is refused, not cut.\n"
    "  --quiet          print only the new table's id\n"
    "\n"
    "A table's data (a height per row, two widths per column, the merged areas) must\n"
    "fit in the 16383 bytes of extended data a drawing entity may carry, about 1,800\n"
    "rows; a larger sheet is refused before any work, with a --range that fits.\n"
    "Prints the new table's block name, id and handle.\n"
    "\n"
    "While another command writes the drawing, waits for it (saying so once) up to\n"
    "--wait SECONDS (default 120), then adds the table to what that command saved;\n"
    "past the wait, fails and changes nothing. A drawing that a program taking no\n"
    "lock changed during the export is not replaced.\n";

// The --id text is the handle as a decimal number, as 'tabulo list' prints it in
// TableReference::id.
const char* const kLoadUsage =
    "usage: tabulo load DRAWING.dxf [--id N | --handle H | --block NAME] -o WORKBOOK.xlsx "
    "[--force] [--wait SECONDS]\n"
    "\n"
    "Rebuilds a table of DRAWING.dxf as a formatted worksheet and saves it as\n"
    "WORKBOOK.xlsx. The table is chosen by its id (the handle as a decimal number, as\n"
    "'tabulo list' shows it), its handle (hexadecimal) or its block name; without a\n"
    "choice the drawing must hold exactly one table. An existing WORKBOOK.xlsx is\n"
    "replaced only with --force. The workbook is always written as .xlsx, so its name\n"
    "must end in .xlsx. The drawing is only read.\n";

// The --json field list must match the keys TablesAsJson writes, in the same order.
const char* const kListUsage =
    "usage: tabulo list DRAWING.dxf [--json]\n"
    "\n"
    "Lists every table reference in model space: id (the entity's handle as an\n"
    "unsigned 32-bit number), handle, block name, insertion point, scale, and rows x\n"
    "columns from its table data. With --json: a JSON array of one object per table\n"
    "(id, handle, block, insertion_point, scale, rows, columns, table_data_bytes).\n";

// This text matches RunOptions. A scale that parses to a number not greater than 0 is refused
// before the dialog runs. Without options the settings are opened only for reading.
const char* const kOptionsUsage =
    "usage: tabulo options [--color-mapping layer|xls] [--scale N] [--font layer|xls]\n"
    "                      [--wait SECONDS]\n"
    "\n"
    "Without options, shows the export settings as the options dialog loads them.\n"
    "With options, changes them as the dialog's OK does: the scale must be a number\n"
    "greater than 0 (the height a 12-point font gets in drawing units); nothing is\n"
    "saved when it is not. Showing the settings never creates the settings file.\n";

// RunAbout prints the title and version and then a one-line description.
const char* const kAboutUsage = "usage: tabulo about\n\nShows the product's name and version.\n";

// RunHelp exits 0 after printing the path when there is no display, and 1 when the pages are
// missing or the browser call fails.
const char* const kHelpUsage =
    "usage: tabulo help\n"
    "\n"
    "Opens the HTML help pages with xdg-open when there is a display, else prints\n"
    "where they are. Exits 1 when the pages are not installed.\n";

}  // namespace tabulo::cli
