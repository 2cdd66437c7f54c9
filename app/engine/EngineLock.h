// A critical section with a scoped guard, used for the engine's own locks.
#pragma once

#include <windows.h>

class CEngineLock
{
public:
    CEngineLock() { ::InitializeCriticalSection(&m_cs); }
    ~CEngineLock() { ::DeleteCriticalSection(&m_cs); }
    CEngineLock(const CEngineLock&) = delete;
    CEngineLock& operator=(const CEngineLock&) = delete;

    void Lock() { ::EnterCriticalSection(&m_cs); }
    void Unlock() { ::LeaveCriticalSection(&m_cs); }
    // Whether another thread waits for the lock (both ways the system counts waiters).
    bool HasWaiter() const { return m_cs.LockCount > 0 || m_cs.LockCount < -2; }

private:
    CRITICAL_SECTION m_cs;
};

class CEngineLockGuard
{
public:
    explicit CEngineLockGuard(CEngineLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~CEngineLockGuard() { m_lock.Unlock(); }
    CEngineLockGuard(const CEngineLockGuard&) = delete;
    CEngineLockGuard& operator=(const CEngineLockGuard&) = delete;

private:
    CEngineLock& m_lock;
};
