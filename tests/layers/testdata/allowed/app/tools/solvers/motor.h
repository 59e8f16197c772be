#pragma once
#include "circuit/model/net.h"
