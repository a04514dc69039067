#include "SchieberJasser.h"

// Slalom and Gusti play while the order of the cards can still turn.

void SchieberJasser::trySlalom1() {}
void SchieberJasser::trySlalom2() {}
