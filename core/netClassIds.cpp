// netClassIds.cpp -- the tables of network class id counts and widths.
#include "core/netClassIds.h"

U32 NetClassIds::count[NetClassGroupsCount][NetClassTypesCount];
U32 NetClassIds::bitSize[NetClassGroupsCount][NetClassTypesCount];
