// CExtEditWithBehavior: a themed edit whose typing, pasting, cutting and text setting are
// decided by an input behaviour, an object of a class derived from CBehaviorBase. A concrete
// behaviour edit derives from the edit and from its behaviour and answers GetBehavior() with
// itself. Over a rich edit control (a window class whose name contains "rich") the edit
// protects its whole text, streams its text in and out and re-applies its character formats
// after each change.
//
// CBehaviorMasked restricts the edit to a mask such as "(###) ###-####": every mask
// character that names an input rule is a position for one typed character of that rule's
// class, every other mask character is a literal the edit writes itself; empty positions
// may show a prompt character. CExtEditMasked is the ready masked edit.
#pragma once

#include "CExtEdit.h"

#include <framework/collections.h>

class CExtEditWithBehavior : public CExtEdit
{
    DECLARE_DYNCREATE(CExtEditWithBehavior)
public:
    // Behaviour flags.
    enum e_behavior_flags_t
    {
        BEHAVIOR_RICH_FORMATTING = 0x01, // character formats are being applied
        BEHAVIOR_CUTTING = 0x02,         // a cut is in progress
    };

    // The input behaviour: what typed characters, keys, focus loss and pastes do.
    class CBehaviorBase
    {
    public:
        explicit CBehaviorBase(CExtEditWithBehavior* pEdit = nullptr);
        virtual ~CBehaviorBase();
        CBehaviorBase(const CBehaviorBase&) = delete;
        CBehaviorBase& operator=(const CBehaviorBase&) = delete;

        // The edit's text as far as the behaviour accepts it; with bApply a behaviour may
        // write the valid text back.
        virtual void GetValidText(CString& strText, bool bApply) = 0;
        virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) = 0;
        virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
        virtual void OnKillFocus(CWnd* pNewWnd);
        virtual LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
        // The edit's default processing of the message being handled.
        virtual LRESULT DefaultProcessing();
        // Re-validates the edit's text.
        virtual void UpdateEditText();
        // The edit's final veto over a character about to be inserted.
        virtual bool IsCharAcceptable(TCHAR ch);

        // New options = add | (old & ~remove); re-validates and answers true when they changed.
        bool ModifyOptions(DWORD dwAdd, DWORD dwRemove);
        DWORD GetOptions() const { return m_dwBehaviorOptions; }
        // Default processing of the current character message, then the rich formats.
        void DefaultThenUpdateRichFormat();
        CExtEditWithBehavior* GetBehaviorEdit() const { return m_pEditWithBehaviorWnd; }

    protected:
        HWND EditHwnd() const;
        bool IsEditReadOnly() const;
        void GetEditSel(int& nStart, int& nEnd) const;
        void SetEditSel(int nStart, int nEnd, bool bScroll = false);

        CExtEditWithBehavior* m_pEditWithBehaviorWnd;
        DWORD m_dwBehaviorOptions;
    };
    class CBehaviorMasked;

    CExtEditWithBehavior();

    // The behaviour of this edit; null for an edit without one.
    virtual CBehaviorBase* GetBehavior() { return nullptr; }

    // ---- own operations ----
    virtual void SetEditText(LPCTSTR strText);
    virtual CString GetEditText() const;
    virtual CString GetTrimmedEditText() const;
    // Re-applies character formats after a change in rich-edit mode.
    virtual void UpdateRichFormat();
    // The answer to a protected-text notification: 0 allows the change.
    virtual LRESULT OnProtectedChange(const ENPROTECTED* pNotify);
    // Replaces the text by its valid form when they differ.
    virtual void NormalizeText();
    virtual void GetValidText(CString& strText);
    virtual bool IsCharAcceptable(TCHAR ch);

    bool IsRichMode() const { return (m_nEditFlags & EDIT_RICH) != 0; }
    BYTE GetBehaviorFlags() const { return m_nBehaviorFlags; }

    // Colours of the rich-edit mode by state (-1: the edit's colour, then the system's).
    void SetRichTextColors(COLORREF clrNormal, COLORREF clrReadOnly, COLORREF clrDisabled);
    void SetRichBkColors(COLORREF clrNormal, COLORREF clrReadOnly, COLORREF clrDisabled);

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    // The handlers every behaviour edit shares: they reach the edit's behaviour.
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg LRESULT OnCutMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPasteMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClearMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetTextMessage(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnProtectedNotify(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // The paste that keeps the text valid: the control pastes, then the text is normalised
    // and the selection from before the paste is restored.
    LRESULT NormalizingPaste();
    // Replaces the whole text in the mode's way (rich: streamed in, then formatted).
    void ReplaceWholeText(LPCTSTR strText);

    // The protected character format of the rich-edit mode and the state's colours.
    void BuildRichCharFormat(CHARFORMATA& cf, COLORREF& clrText, COLORREF& clrBack) const;
    // Applies the protected format and the state's colours to the whole text (the selection
    // is kept and hidden meanwhile). The caller holds the formatting flag.
    void ApplyRichBaseFormat();
    void SetSelectionRange(int nStart, int nEnd);
    void SetSelectionTextColor(COLORREF clr);
    // A pass of character formats in rich-edit mode: false when none is due (plain mode, no
    // window, or a pass already running); otherwise the flag is set, the selection saved and
    // the base format applied, and EndRichFormat puts the selection back.
    bool BeginRichFormat(CHARRANGE& crSaved);
    void EndRichFormat(const CHARRANGE& crSaved);

    COLORREF m_clrRichTextNormal;
    COLORREF m_clrRichTextReadOnly;
    COLORREF m_clrRichTextDisabled;
    COLORREF m_clrRichBackNormal;
    COLORREF m_clrRichBackReadOnly;
    COLORREF m_clrRichBackDisabled;
    BYTE m_nBehaviorFlags;

    friend class CBehaviorBase;
};

// ---- masked input --------------------------------------------------------------------------

class CExtEditWithBehavior::CBehaviorMasked : public CExtEditWithBehavior::CBehaviorBase
{
public:
    // One input rule: the mask character of its positions, their colour in rich-edit mode
    // and the functions that accept and transform a typed character.
    class CharRule
    {
    public:
        typedef bool (*ValidateFunc)(TCHAR ch);
        typedef TCHAR (*ConvertFunc)(TCHAR ch);

        CharRule();
        CharRule(TCHAR cMask, ValidateFunc pfnValidate, ConvertFunc pfnConvert = nullptr,
                 COLORREF clr = COLORREF(-1));
        virtual ~CharRule() = default;
        CharRule(const CharRule&) = default;
        CharRule& operator=(const CharRule&) = default;

        virtual bool IsValid(TCHAR ch) const;
        virtual TCHAR Convert(TCHAR ch) const;
        virtual void Serialize(CArchive& ar);

        TCHAR m_cMask;
        COLORREF m_clr;
        ValidateFunc m_pfnValidate;
        ConvertFunc m_pfnConvert;
    };

    // The rules in order; stored as a 32-bit count, then each rule's mask character
    // (sign-extended) and colour. Loaded rules accept every character until their owner
    // sets the functions again.
    class CharRuleArray : public CArray<CharRule, const CharRule&>
    {
    public:
        // More rules than this in an archive are a damaged archive.
        enum { MAX_LOADED_RULES = 1024 };
        void Serialize(CArchive& ar) override;
        // The first rule with the mask character, or null.
        const CharRule* FindRule(TCHAR cMask) const;
    };

    // Option bits.
    enum e_masked_options_t
    {
        MASKED_INSERT = 0x01,      // typing inserts and shifts the value
        MASKED_PROMPT = 0x02,      // empty positions hold the prompt character
        MASKED_SELECT_NEXT = 0x04, // a completed field selects the next one
    };

    explicit CBehaviorMasked(CExtEditWithBehavior* pEdit = nullptr, LPCTSTR strMask = nullptr);

    void GetValidText(CString& strText, bool bApply) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    // Rebuilds the text from the mask.
    virtual void Reformat(bool bAppendLiterals);
    // Called with the rebuilt text just before it replaces a different text.
    virtual void OnReformatText(CString& strNewText);

    void SetMask(LPCTSTR strMask);
    const CString& GetMask() const { return m_strMask; }
    TCHAR GetPromptChar() const { return m_cPrompt; }
    void SetPromptChar(TCHAR cPrompt);
    bool GetFlagBit0() const { return (m_nMaskedOptions & MASKED_INSERT) != 0; }
    bool SetFlagBit0(bool bOn) { return ChangeOption(MASKED_INSERT, bOn); }
    bool GetFlagBit1() const { return (m_nMaskedOptions & MASKED_PROMPT) != 0; }
    bool SetFlagBit1(bool bOn) { return ChangeOption(MASKED_PROMPT, bOn); }
    bool GetFlagBit2() const { return (m_nMaskedOptions & MASKED_SELECT_NEXT) != 0; }
    bool SetFlagBit2(bool bOn) { return ChangeOption(MASKED_SELECT_NEXT, bOn); }
    CharRuleArray& GetRules() { return m_arrRules; }
    const CharRuleArray& GetRules() const { return m_arrRules; }

    // The colour of the rule whose mask character stands at the index (rich-edit mode).
    COLORREF RuleColorAt(int nIndex) const;

protected:
    bool ChangeOption(BYTE nBit, bool bOn);
    bool IsRuleIndex(int nIndex) const;
    const CharRule* RuleAt(int nIndex) const;
    bool IsPromptMode() const { return GetFlagBit1(); }
    bool IsInsertMode() const { return GetFlagBit0(); }
    // The text with every character removed that equals the mask character at its index.
    CString ValueOf(const CString& strText) const;
    // A text index as an index into the value.
    int ValueIndex(const CString& strText, int nIndex) const;
    // The value written over the mask: literals at literal indexes, value characters at
    // rule indexes, nothing after the last value character.
    CString MergeValue(const CString& strValue) const;
    // Inserts s into the value at the current selection and sets the merged text.
    void InsertIntoValue(const CString& s);
    void AppendTrailingLiterals(int nStart);
    void SelectNextField(int nTyped);
    void GeneralDeletion(int nStart, int nEnd);
    void OnDeleteKey();
    void OnBackspaceKey();
    void SendDeleteKey();

    CharRuleArray m_arrRules;
    CString m_strMask;
    BYTE m_nMaskedOptions;
    TCHAR m_cPrompt;
    bool m_bBackspace;
};

class CExtEditMasked : public CExtEditWithBehavior, public CExtEditWithBehavior::CBehaviorMasked
{
    DECLARE_DYNCREATE(CExtEditMasked)
public:
    explicit CExtEditMasked(LPCTSTR strMask = nullptr);

    CExtEditWithBehavior::CBehaviorBase* GetBehavior() override { return this; }
    void GetValidText(CString& strText) override;
    void UpdateRichFormat() override;
};
