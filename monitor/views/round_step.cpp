#include "monitor/views/round_step.h"

#include <cmath>
#include <initializer_list>

double RoundStepAtLeast(double t)
{
    if (!(t > 0) || !std::isfinite(t))
        return 1.0;
    const double order = std::pow(10.0, std::floor(std::log10(t)));
    for (double m : {1.0, 2.0, 5.0})
    {
        if (m * order >= t)
            return m * order;
    }
    return 10.0 * order;
}

double NextRoundStep(double Step)
{
    // Just above the step, so that the step itself is passed over.
    return RoundStepAtLeast(Step * 1.000001);
}

int RoundStepDecimals(double Step)
{
    if (!(Step > 0) || !std::isfinite(Step))
        return 0;
    // The leading digit of a round step is its only one: its power of ten
    // says how many decimals it needs.
    const int nPower = static_cast<int>(std::floor(std::log10(Step) + 1e-9));
    return nPower < 0 ? -nPower : 0;
}
