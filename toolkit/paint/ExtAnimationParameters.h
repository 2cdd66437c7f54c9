// How long an animated change of look runs: a number of blending steps and the time of one
// step. The paint managers hand out shared read-only records of this type, so a theme
// decides per control and per kind of change whether and how fast it animates.
#pragma once

class CExtAnimationParameters
{
public:
    explicit CExtAnimationParameters(int nStepCount = 0, int nStepTime = 0)
        : m_nStepCount(nStepCount), m_nStepTime(nStepTime)
    {
    }
    virtual ~CExtAnimationParameters() = default;

    virtual int GetStepCount() const { return m_nStepCount; }
    virtual int SetStepCount(int nStepCount) { m_nStepCount = nStepCount; return nStepCount; }
    virtual int GetStepTime() const { return m_nStepTime; }
    virtual int SetStepTime(int nStepTime) { m_nStepTime = nStepTime; return nStepTime; }

    // The shared records: no animation (0, 0), then (5, 40), (6, 40), (7, 40) and (4, 80).
    static CExtAnimationParameters g_NoAnimation;
    static CExtAnimationParameters g_Steps5x40;
    static CExtAnimationParameters g_Steps6x40;
    static CExtAnimationParameters g_Steps7x40;
    static CExtAnimationParameters g_Steps4x80;

protected:
    int m_nStepCount;
    int m_nStepTime;    // milliseconds
};
