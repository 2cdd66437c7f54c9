// Synchronisation objects and locks, single-threaded where possible and with helper
// threads where ownership matters. No test depends on how long anything takes.
#include <framework/sync.h>
#include <framework/exceptions.h>
#include <framework/fwstring.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

DWORD WINAPI RunFunction(LPVOID p)
{
    (*static_cast<std::function<void()>*>(p))();
    return 0;
}

// Starts a thread running *fn, which must outlive the thread.
HANDLE StartThread(std::function<void()>* fn)
{
    return ::CreateThread(nullptr, 0, RunFunction, fn, 0, nullptr);
}

// Runs a function on a second thread and waits for its end.
void OnOtherThread(std::function<void()> fn)
{
    HANDLE h = StartThread(&fn);
    ASSERT_NE(nullptr, h);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(h, 60000));
    ::CloseHandle(h);
}

CString UniqueName(const char* what)
{
    CString s;
    s.Format("Local\\fwtest-%s-%lu", what, ::GetCurrentProcessId());
    return s;
}

TEST(Sync, EventsAutoAndManualReset)
{
    struct Case
    {
        const char* name;
        BOOL initial, manual;
        bool set;                 // SetEvent before the first wait
        bool firstLock, secondLock; // Lock(0) twice, unlocking in between
    } cases[] = {
        {"auto-reset, set: one waiter passes", FALSE, FALSE, true, true, false},
        {"auto-reset, initially set", TRUE, FALSE, false, true, false},
        {"manual reset stays set", FALSE, TRUE, true, true, true},
        {"manual, initially set", TRUE, TRUE, false, true, true},
        {"never set", FALSE, FALSE, false, false, false},
    };
    for (const Case& c : cases) {
        CEvent e(c.initial, c.manual);
        if (c.set) {
            EXPECT_TRUE(e.SetEvent());
        }
        CSingleLock lock(&e);
        EXPECT_EQ(c.firstLock, !!lock.Lock(0)) << c.name;
        EXPECT_EQ(c.firstLock, !!lock.IsLocked()) << c.name;
        lock.Unlock();
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_EQ(c.secondLock, !!lock.Lock(0)) << c.name;
    }

    CEvent manual(TRUE, TRUE);
    manual.ResetEvent();
    EXPECT_FALSE(manual.Lock(0));
    manual.PulseEvent(); // nobody waits: stays reset
    EXPECT_FALSE(manual.Lock(0));

    // Two objects with the same name are one event.
    CString name = UniqueName("event");
    CEvent a(FALSE, TRUE, name), b(FALSE, TRUE, name);
    EXPECT_FALSE(b.Lock(0));
    a.SetEvent();
    EXPECT_TRUE(b.Lock(0));
}

TEST(Sync, SingleLockTimesOutOnObjectsHeldElsewhere)
{
    CMutex mutex;
    CCriticalSection cs;
    CSemaphore sem(1, 1);
    CSyncObject* objects[] = {&mutex, &cs, &sem};
    for (CSyncObject* obj : objects) {
        CSingleLock mine(obj, TRUE);
        ASSERT_TRUE(mine.IsLocked()) << obj->GetRuntimeClass()->m_lpszClassName;
        bool gotWhileHeld = true, gotAfterRelease = false;
        HANDLE released = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        HANDLE tried = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        std::function<void()> other = [&] {
            {
                CSingleLock lock(obj);
                gotWhileHeld = !!lock.Lock(0) || !!lock.Lock(20);
            }
            ::SetEvent(tried);
            ::WaitForSingleObject(released, INFINITE);
            CSingleLock lock(obj);
            gotAfterRelease = !!lock.Lock(INFINITE);
            // the lock's destructor gives the object back
        };
        HANDLE th = StartThread(&other);
        ASSERT_NE(nullptr, th);
        ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(tried, 60000));
        mine.Unlock();
        EXPECT_FALSE(mine.IsLocked());
        ::SetEvent(released);
        ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(th, 60000));
        ::CloseHandle(th);
        ::CloseHandle(released);
        ::CloseHandle(tried);
        const char* cls = obj->GetRuntimeClass()->m_lpszClassName;
        EXPECT_FALSE(gotWhileHeld) << cls;
        EXPECT_TRUE(gotAfterRelease) << cls;
        // The other thread's lock gave it back on leaving its scope.
        CSingleLock again(obj);
        EXPECT_TRUE(again.Lock(0)) << cls;
    }
}

TEST(Sync, MutexOwnershipAndAbandonment)
{
    CMutex m(TRUE); // owned by this thread, which may take it again
    CSingleLock nested(&m);
    EXPECT_TRUE(nested.Lock(0));
    nested.Unlock();
    EXPECT_TRUE(m.Unlock());
    EXPECT_FALSE(m.Unlock()); // not owned any more

    // A thread that ends while owning the mutex leaves it abandoned: the next waiter
    // gets it.
    CMutex abandoned;
    OnOtherThread([&] { EXPECT_TRUE(abandoned.Lock(0)); });
    CSingleLock lock(&abandoned);
    EXPECT_TRUE(lock.Lock(0));
}

TEST(Sync, SemaphoreCounts)
{
    CSemaphore s(2, 3);
    CSingleLock a(&s), b(&s), c(&s);
    EXPECT_TRUE(a.Lock(0));
    EXPECT_TRUE(b.Lock(0));
    EXPECT_FALSE(c.Lock(0));
    LONG prev = -1;
    EXPECT_TRUE(a.Unlock(1, &prev));
    EXPECT_EQ(0, prev);
    EXPECT_TRUE(c.Lock(0));
    EXPECT_TRUE(s.Unlock(2, &prev)); // back to 2 of 3 (b and c still hold theirs)
    EXPECT_EQ(0, prev);
    EXPECT_FALSE(s.Unlock(2, &prev)); // would exceed the maximum

    bool thrown = false;
    try {
        CSemaphore bad(4, 3);
    } catch (CInvalidArgException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST(Sync, MultiLockWaitAnyAndWaitAll)
{
    struct Case
    {
        const char* name;
        std::vector<int> set; // auto-reset events set before the wait
        BOOL waitAll;
        DWORD result;
        std::vector<bool> locked;     // IsLocked per object after the wait
        std::vector<bool> stillSet;   // events still signalled afterwards
    } cases[] = {
        {"any: the only signalled one", {2}, FALSE, WAIT_OBJECT_0 + 2, {false, false, true}, {false, false, false}},
        {"any: the first of several", {1, 2}, FALSE, WAIT_OBJECT_0 + 1, {false, true, false}, {false, false, true}},
        {"any: none signalled", {}, FALSE, WAIT_TIMEOUT, {false, false, false}, {false, false, false}},
        {"all: every one signalled", {0, 1, 2}, TRUE, WAIT_OBJECT_0, {true, true, true}, {false, false, false}},
        {"all: one missing takes none", {0, 2}, TRUE, WAIT_TIMEOUT, {false, false, false}, {true, false, true}},
    };
    for (const Case& c : cases) {
        CEvent e0, e1, e2;
        CEvent* events[] = {&e0, &e1, &e2};
        for (int i : c.set)
            events[i]->SetEvent();
        CSyncObject* objs[] = {&e0, &e1, &e2};
        CMultiLock lock(objs, 3);
        EXPECT_EQ(c.result, lock.Lock(0, c.waitAll)) << c.name;
        for (DWORD i = 0; i < 3; ++i) {
            EXPECT_EQ(c.locked[i], !!lock.IsLocked(i)) << c.name << " object " << i;
            CSingleLock probe(events[i]);
            EXPECT_EQ(c.stillSet[i], !!probe.Lock(0)) << c.name << " event " << i;
        }
    }

    // Wait-any with a semaphore and a mutex among events; Unlock gives back exactly
    // what was taken.
    CEvent never;
    CSemaphore sem(1, 1);
    CMutex mutex;
    CSyncObject* objs[] = {&never, &sem, &mutex};
    {
        CMultiLock lock(objs, 3);
        EXPECT_EQ(WAIT_OBJECT_0 + 1, lock.Lock(INFINITE, FALSE));
        EXPECT_TRUE(lock.IsLocked(1));
        EXPECT_FALSE(lock.IsLocked(2));
        bool semFree = true;
        OnOtherThread([&] { semFree = !!sem.Lock(0); });
        EXPECT_FALSE(semFree);
        lock.Unlock();
        EXPECT_FALSE(lock.IsLocked(1));
        OnOtherThread([&] {
            semFree = !!sem.Lock(0);
            if (semFree)
                sem.Unlock();
        });
        EXPECT_TRUE(semFree);
        EXPECT_EQ(WAIT_OBJECT_0 + 1, lock.Lock(0, FALSE));
        bool threw = false;
        try {
            lock.IsLocked(3);
        } catch (CInvalidArgException* e) {
            threw = true;
            e->Delete();
        }
        EXPECT_TRUE(threw);
    } // the destructor gives the semaphore back
    CSingleLock probe(&sem);
    EXPECT_TRUE(probe.Lock(0));
}

TEST(Sync, MultiLockWakesOnAnotherThreadsSignal)
{
    CEvent go, stop;
    CSyncObject* objs[] = {&stop, &go};
    DWORD result = 0;
    std::function<void()> waiter = [&] {
        CMultiLock lock(objs, 2);
        result = lock.Lock(INFINITE, FALSE);
    };
    HANDLE th = StartThread(&waiter);
    ASSERT_NE(nullptr, th);
    go.SetEvent();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(th, 60000));
    ::CloseHandle(th);
    EXPECT_EQ(WAIT_OBJECT_0 + 1, result);
    EXPECT_FALSE(go.Lock(0)); // the waiter consumed the auto-reset signal
}

TEST(Sync, BadArgumentsAreRejected)
{
    CCriticalSection cs;
    CEvent e;
    CSyncObject* withCs[] = {&e, &cs};
    CSyncObject* withNull[] = {&e, nullptr};
    struct Case
    {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"single lock without object", [] { CSingleLock l(nullptr); }},
        {"multi lock with a critical section", [&] { CMultiLock l(withCs, 2); }},
        {"multi lock with a null entry", [&] { CMultiLock l(withNull, 2); }},
        {"multi lock of nothing", [&] { CMultiLock l(withCs, 0); }},
        {"multi lock of too many", [&] { CMultiLock l(withCs, MAXIMUM_WAIT_OBJECTS + 1); }},
    };
    for (const Case& c : cases) {
        bool thrown = false;
        try {
            c.call();
        } catch (CInvalidArgException* ex) {
            thrown = true;
            ex->Delete();
        }
        EXPECT_TRUE(thrown) << c.name;
    }
    EXPECT_TRUE(cs.IsKindOf(RUNTIME_CLASS(CSyncObject)));
    EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CEvent)));
    EXPECT_FALSE(e.IsKindOf(RUNTIME_CLASS(CMutex)));
}

} // namespace
