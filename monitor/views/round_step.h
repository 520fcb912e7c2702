// Steps of the plots' axes and grids that a person reads at a glance: 1, 2
// or 5 times a power of ten.
#pragma once

// The smallest round step not below t (t > 0 and finite; else 1).
double RoundStepAtLeast(double t);
// The round step after a round step: 1 -> 2 -> 5 -> 10.
double NextRoundStep(double Step);
// Decimals that show every multiple of a round step exactly: 0.05 -> 2, 20 -> 0.
int RoundStepDecimals(double Step);
