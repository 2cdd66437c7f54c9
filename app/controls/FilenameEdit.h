// CFilenameEdit: a read-only edit that shows a long path shortened with an ellipsis to
// its width, and the full path in its tooltip.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

class CFilenameEdit : public CEdit
{
    DECLARE_DYNAMIC(CFilenameEdit)
public:
    CFilenameEdit();
    ~CFilenameEdit() override;

    void SetPath(LPCSTR pszPath);
    const CString& GetPath() const { return m_strPath; }
    // The path shortened to the width of the edit's formatting rectangle.
    CString CompactPath() const;

    CToolTipCtrl* m_pToolTip;
    CString m_strPath;
    BOOL m_bMouseDown;

protected:
    void PreSubclassWindow() override;
    void CreateToolTip();
    void DestroyToolTip();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
