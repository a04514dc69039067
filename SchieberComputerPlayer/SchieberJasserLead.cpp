#include "SchieberJasser.h"

// The lead: the tactics of a seat that opens a trick.
void SchieberJasser::requestCard1() {}
