#pragma once
// Every route's first visit, its page change and its main actions at three window sizes, each
// route in a new process of the bench: the longest turn of the window's thread from the visit's
// or the click's own turn until the page is quiet again, beside plain Qt doing the same in the
// same run (a plain QStackedWidget's change, a plain QTextBrowser shown the same sheet).

namespace bench {

// A child's "--route-child <route> <w>x<h>" runs that route at that size; "--routes" (also
// "--routes=ovelser,kreds", "--sizes=1920x1040") runs the table alone. Returns the exit code, or
// -1 when the command line asks for neither.
int routeTurnsMain(int argc, char** argv);
// The table for every route (or those "--routes=" names) at every size; false when a child failed.
bool runRouteTable(int argc, char** argv);
// Whether the command line keeps the table out ("--no-routes").
bool routeTableSkipped(int argc, char** argv);

}  // namespace bench
