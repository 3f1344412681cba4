#pragma once
// Export of the working roster as the source unit text_fam.pas.

namespace orv::write_fam {

// Writes "text_fam.pas" in the current directory (and creates the folder "new" beside
// it). Throws IoError on a failed write.
void ExportRosterUnit();

}  // namespace orv::write_fam
