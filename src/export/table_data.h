#pragma once
// The export's side of the table data (contract/table_data.h): the record read
// from the sheet and written onto the table reference.
#include <string>
#include <string_view>
#include <vector>

#include "automation/dispatch.h"
#include "contract/table_data.h"

namespace tabulo::exporting {

inline constexpr std::string_view kAttachError = "Error occured when attaching data.";

// Reads the record for the sheet's grid and merged areas.
contract::TableData BuildTableData(const automation::Dispatch& sheet,
                                   const std::vector<std::string>& mergedAreas);

// Registers "Tabulo" in the reference's document and writes the record onto the
// table reference in one call. On any failure shows "Error occured when attaching
// data." and returns false; nothing is written then.
bool AttachTableData(const automation::Dispatch& sheet, const automation::Dispatch& tableReference,
                     const std::vector<std::string>& mergedAreas);

}  // namespace tabulo::exporting
