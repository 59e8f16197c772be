// The sheets' CSS template: one rule per line, "@" placeholders filled by
// fillThemePlaceholders. Its classes are the whole vocabulary of the program's HTML.

#include "core/palette.h"

#include "core/strings.h"

namespace app {

// Hands out the raw template with its placeholders still in place, so the text is not usable as
// CSS until a caller has put colours in a copy. The string is const and shared by all callers,
// which lets one template serve several palettes. "@" stands only before placeholder names here:
// @TEXT, @PANEL, @ACCENT, @SOFT, @LINE, @MUTED, @OK, @BAD, @CHIP and @AMBER. A new name has to be
// known to the filling code as well, or it stays in the sheet as text.
const std::string& sheetCssTemplate()
{
    // In the raw string every byte up to the closing delimiter is CSS, so a C++ comment inside
    // would become part of the sheet. Selector weight matters more than line order: "table.eqs"
    // keeps 13.5pt although the plain "table" rule further down says 10pt, "table.kvgrid
    // td.kvempty" beats the chip colour of "table.kvgrid td", and ".chip.big" takes 10.5pt over
    // the 19pt of ".big". Between equal weights the later line wins, so ".fn" turns off the
    // italics of ".v" on an element with both classes. Moving such a line or shortening its
    // selector changes the look.
    static const std::string text =
        R"css(body { color: @TEXT; background-color: @PANEL; font-family: "Segoe UI", system-ui, sans-serif; font-size: 11pt; }
p { margin-top: 4px; margin-bottom: 6px; }
h2 { font-size: 17pt; font-weight: bold; margin-top: 4px; margin-bottom: 8px; }
h3 { font-size: 11.5pt; font-weight: bold; margin-top: 16px; margin-bottom: 4px; }
h4 { font-size: 10.5pt; font-weight: bold; margin-top: 10px; margin-bottom: 4px; }
.h4 { font-size: 10.5pt; font-weight: bold; margin-top: 12px; margin-bottom: 4px; }
.stnum { color: @ACCENT; background-color: @SOFT; font-weight: bold; font-size: 10pt; }
table.stept td.stbadge { padding-top: 10px; }
table.stept td.stbody { padding-top: 8px; padding-bottom: 6px; }
table.stept td.stline { background-color: @LINE; font-size: 1pt; }
.crumb { color: @MUTED; font-size: 9pt; }
.tilet { font-size: 11pt; font-weight: bold; }
.hint { color: @MUTED; font-size: 9.5pt; }
.hint0 { font-size: 10pt; margin-top: 2px; margin-bottom: 4px; }
.note { background-color: @SOFT; }
.v { font-style: italic; font-family: "Cambria", "Times New Roman", serif; }
.fn { font-style: normal; }
.eq { font-family: "Cambria Math", "Times New Roman", serif; font-size: 19pt; margin-top: 6px; margin-bottom: 8px; }
.fceq { font-size: 19pt; }
.known div { font-family: "Cambria Math", "Times New Roman", serif; font-size: 13pt; }
.known .crumb { font-family: "Segoe UI", sans-serif; }
table.eqs { font-family: "Cambria Math", "Times New Roman", serif; font-size: 13.5pt; margin-bottom: 8px; }
table.eqs td { font-family: "Cambria Math", "Times New Roman", serif; font-size: 13.5pt; padding-top: 2px; padding-bottom: 2px; }
table.eqs td.l { text-align: right; padding-right: 4px; }
table.eqs td.m { padding-left: 2px; padding-right: 2px; }
table.eqs td.r { padding-left: 2px; }
table.eqs td.n { color: @MUTED; font-family: "Segoe UI", sans-serif; font-size: 9.5pt; padding-left: 12px; }
.ok { color: @OK; }
.bad { color: @BAD; }
.msg { background-color: @CHIP; }
.msg.bad { color: @BAD; }
.ok-box { color: @OK; background-color: @SOFT; }
.facit { background-color: @SOFT; font-size: 12pt; margin-top: 4px; margin-bottom: 10px; }
.facit .k { color: @MUTED; font-size: 8.5pt; font-weight: bold; }
.big { color: @ACCENT; font-family: "Cambria Math", "Times New Roman", serif; font-size: 19pt; font-weight: bold; }
.big2 { color: @ACCENT; font-family: "Cambria Math", "Times New Roman", serif; font-size: 13pt; font-weight: bold; }
.ipbig { font-size: 24pt; font-weight: bold; }
.hl { color: @ACCENT; font-weight: bold; }
table { font-size: 10pt; }
table.data th { text-align: right; font-weight: bold; border-bottom: 1px solid @LINE; padding: 6px 9px; }
table.data td { text-align: right; padding: 6px 9px; border-bottom: 1px solid @LINE; }
td.calc { color: @ACCENT; font-weight: bold; }
tr.calc td { color: @ACCENT; font-weight: bold; }
td.mut { color: @MUTED; }
table.kvgrid td { background-color: @CHIP; padding: 6px 10px; border: 0; text-align: left; }
table.kvgrid td.kvempty { background-color: @PANEL; }
table.kvgrid .k { color: @MUTED; font-size: 8.5pt; }
table.kvgrid .val { font-family: "Cambria Math", "Times New Roman", serif; font-size: 13pt; }
table.kvgrid .val.hl { color: @ACCENT; font-weight: bold; }
table.fcout td { border: 0; text-align: left; vertical-align: middle; }
.figcap { color: @MUTED; font-size: 9pt; text-align: center; margin-top: 0; margin-bottom: 10px; }
.fig { text-align: center; margin-top: 10px; margin-bottom: 2px; }
.center { text-align: center; }
.right { text-align: right; }
.sheet-head .crumb { color: @MUTED; }
.glsymb { color: @ACCENT; font-family: "Cambria", serif; font-style: italic; }
.glf { font-family: "Cambria Math", serif; font-size: 12pt; background-color: @CHIP; }
.mfforms { color: @MUTED; font-family: "Cambria Math", serif; font-size: 12pt; }
.mftitle { font-weight: bold; }
.fcq { font-size: 16pt; font-weight: bold; }
.fcback { margin-top: 10px; }
.chip { color: @ACCENT; }
.chip.big { color: @ACCENT; font-family: "Segoe UI", sans-serif; font-size: 10.5pt; font-weight: bold; }
.btn { font-weight: bold; }
.hchip { color: @TEXT; background-color: @CHIP; font-weight: bold; font-size: 10pt; text-decoration: none; }
.hchip .crumb { color: @MUTED; font-weight: normal; }
.chips { line-height: 190%; }
.wsans { margin-top: 8px; }
.wsbox { background-color: @CHIP; }
.lvl.svag { color: @BAD; }
.lvl.mid { color: @AMBER; }
.lvl.god { color: @OK; }
.lvl.ny { color: @MUTED; }
.txstory { font-size: 12pt; background-color: @CHIP; }
a { color: @ACCENT; text-decoration: none; }
sub { font-size: 80%; }
)css";
    // The reference stays valid after the call because the string is a function-local static,
    // built once at the first call even when several threads arrive together.
    return text;
}

}  // namespace app
