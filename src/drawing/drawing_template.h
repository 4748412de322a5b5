#pragma once
#include <string_view>

namespace tabulo::drawing {

// A minimal R2000 (AC1015) drawing of our own: header, the nine symbol tables
// with their standard entries, the model and paper space blocks with their
// layouts, and the root dictionary. New drawings start from it.
//
// It is the file drawing_template.dxf, built in byte for byte (the build writes
// DrawingTemplate() from it). Written by hand: every handle below $HANDSEED (21),
// owners and subclass markers as the R2000 format wants them, so ezdxf's audit
// and CAD programs accept it.
std::string_view DrawingTemplate();

}  // namespace tabulo::drawing
