#pragma once

#include <cmath>

namespace level {

// A number as a mantissa and a power of two, for products and quotients
// whose steps would leave the normal doubles although their result does not
// (1e306 MW in watts, on the way to its voltage). The powers of two are kept
// apart exactly, so each step rounds as it would in doubles; value() is
// infinite or below the normal doubles only where the result itself is.
class ScaledNumber {
public:
    explicit ScaledNumber(double x) { m_mantissa = std::frexp(x, &m_exponent); }

    ScaledNumber& operator*=(double x)
    {
        int exponent = 0;
        m_mantissa *= std::frexp(x, &exponent);
        m_exponent += exponent;
        normalize();
        return *this;
    }

    ScaledNumber& operator/=(double x)
    {
        int exponent = 0;
        m_mantissa /= std::frexp(x, &exponent);
        m_exponent -= exponent;
        normalize();
        return *this;
    }

    // The square root of a number of zero or above.
    ScaledNumber root() const
    {
        ScaledNumber r = *this;
        if (r.m_exponent % 2 != 0) {
            r.m_mantissa *= 2.0;
            r.m_exponent -= 1;
        }
        r.m_mantissa = std::sqrt(r.m_mantissa);
        r.m_exponent /= 2;
        r.normalize();
        return r;
    }

    double value() const { return std::ldexp(m_mantissa, m_exponent); }

private:
    void normalize()
    {
        int exponent = 0;
        m_mantissa = std::frexp(m_mantissa, &exponent);
        m_exponent += exponent;
    }

    double m_mantissa = 0.0; // 0, or from 0.5 up to 1 in size
    int m_exponent = 0;
};

} // namespace level
