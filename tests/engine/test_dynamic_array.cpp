// The linked-list container and the application tables built on it.
#include <gtest/gtest.h>

#include "DynamicArray.h"
#include "EngineApp.h"
#include "EngineMessages.h"

#include <string>

TEST(DynamicArray, AddReturnsIndexesAndGetAtCopies)
{
    CDynamicArray<std::string> a;
    EXPECT_EQ(0, a.Add("zero"));
    EXPECT_EQ(1, a.Add("one"));
    EXPECT_EQ(2, a.Add("two"));
    EXPECT_EQ(3, a.GetCount());
    EXPECT_EQ("one", a.GetAt(1));
    EXPECT_EQ("two", a.GetAt(2));
    // Out-of-range indexes yield the first element.
    EXPECT_EQ("zero", a.GetAt(3));
    EXPECT_EQ("zero", a.GetAt(-1));
    // Links both ways.
    ASSERT_NE(nullptr, a.m_pHead);
    EXPECT_EQ(nullptr, a.m_pHead->pPrev);
    EXPECT_EQ(a.m_pHead, a.m_pHead->pNext->pPrev);
    a.RemoveAll();
    EXPECT_EQ(0, a.GetCount());
    EXPECT_EQ(nullptr, a.m_pHead);
    EXPECT_EQ(0, a.Add("again"));
}

TEST(DynamicArray, ApplicationTables)
{
    theApp.BuildTables();
    ASSERT_EQ(14, theApp.m_ChannelDefs.GetCount());
    ASSERT_EQ(6, theApp.m_TimeBases.GetCount());
    const int ids[14] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    for (int i = 0; i < 14; ++i)
    {
        EXPECT_EQ(ids[i], theApp.m_ChannelDefs.GetAt(i).nId);
        EXPECT_EQ(15, theApp.m_ChannelDefs.GetAt(i).nReserved);
    }
    EXPECT_STREQ("Sinus ADC", (LPCSTR)theApp.m_ChannelDefs.GetAt(0).strName);
    EXPECT_STREQ("Differenz Z\xE4hlwerte", (LPCSTR)theApp.m_ChannelDefs.GetAt(13).strName);
    const int spd[6] = {15, 30, 60, 120, 240, 480};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(spd[i], theApp.m_TimeBases.GetAt(i).nSamplesPerDiv);
    EXPECT_STREQ("  480 Samples/Div", (LPCSTR)theApp.m_TimeBases.GetAt(5).strLabel);
    // Index 7 of the six time bases yields the first one.
    EXPECT_EQ(15, theApp.m_TimeBases.GetAt(7).nSamplesPerDiv);
    // Building again does not duplicate.
    theApp.BuildTables();
    EXPECT_EQ(14, theApp.m_ChannelDefs.GetCount());
}

TEST(EngineMessages, RegisteredFromTheirStrings)
{
    UINT ids[TELV_ENGINE_MESSAGE_COUNT] = {0};
    EXPECT_EQ(TELV_ENGINE_MESSAGE_COUNT, RegisterEngineMessages(ids, TELV_ENGINE_MESSAGE_COUNT));
    EXPECT_EQ(::RegisterWindowMessageA(TELV_MSG_STRING_NEW_FPGA_VALUES_CALC), ids[13]);
    EXPECT_EQ(::RegisterWindowMessageA("WM_USER_DEVICE_STATUS_CHANGED-{3F8FD2D2-2FBA-4899-9CD6-1D8936C77DF1}"), ids[12]);
    // The two messages that share a GUID still differ by name.
    EXPECT_NE(ids[17], ids[18]);
    for (UINT id : ids)
        EXPECT_GE(id, 0xC000u);
}
