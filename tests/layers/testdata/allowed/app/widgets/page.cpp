#include "page.h"
#include "moc_page.cpp"
#include "figures/fig.h"
