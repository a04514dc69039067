#include "SchieberJasser.h"

// The second, third and fourth seat of a trick.
void SchieberJasser::requestCard2() {}
void SchieberJasser::requestCard3() {}
void SchieberJasser::requestCard4() {}
