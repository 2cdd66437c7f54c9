/*
 * Keeps a counted reference to the control's client site and asks that site for ambient
 * properties. A lookup goes through the site's IDispatch, converts the answer to the requested
 * type and writes it to the caller's variable. Without a site, or when a step fails, the caller
 * gets FALSE and its variable stays as it was.
 */
#include <framework/framework.h>
#include <framework/olecontrol.h>

#include <vector>

IMPLEMENT_DYNAMIC(COleControl, CWnd)

COleControl::COleControl() : m_pClientSite(nullptr) {}

COleControl::~COleControl()
{
    SetClientSite(nullptr);
}

void COleControl::SetClientSite(IOleClientSite* pClientSite)
{
    // AddRef comes before Release so that setting the same site again cannot drop its last
    // reference in between.
    if (pClientSite != nullptr)
        pClientSite->AddRef();
    if (m_pClientSite != nullptr)
        m_pClientSite->Release();
    m_pClientSite = pClientSite;
}

BOOL COleControl::GetAmbientProperty(DISPID dwDispid, VARTYPE vtProp, void* pvProp)
{
    if (m_pClientSite == nullptr || pvProp == nullptr)
        return FALSE;
    IDispatch* pDispatch = nullptr;
    if (FAILED(m_pClientSite->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pDispatch)))
        || pDispatch == nullptr)
        return FALSE;
    DISPPARAMS params = {nullptr, nullptr, 0, 0};
    VARIANT var;
    ::VariantInit(&var);
    HRESULT hr = pDispatch->Invoke(dwDispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                   &params, &var, nullptr, nullptr);
    pDispatch->Release();
    if (FAILED(hr))
        return FALSE;
    VARIANT varTo;
    ::VariantInit(&varTo);
    hr = ::VariantChangeType(&varTo, &var, 0, vtProp);
    ::VariantClear(&var);
    if (FAILED(hr))
        return FALSE;
    BOOL bOk = TRUE;
    // The caller's variable must match vtProp: BOOL for VT_BOOL, long for VT_I4, CString for
    // VT_BSTR.
    switch (vtProp) {
    case VT_BOOL:
        *static_cast<BOOL*>(pvProp) = varTo.boolVal != VARIANT_FALSE;
        break;
    case VT_I4:
        *static_cast<long*>(pvProp) = varTo.lVal;
        break;
    case VT_BSTR: {
        const int n = ::WideCharToMultiByte(CP_ACP, 0, varTo.bstrVal, -1, nullptr, 0, nullptr, nullptr);
        CString str;
        // n counts the terminator, so 1 is an empty string and 0 a failed conversion; both yield
        // an empty CString.
        if (n > 1) {
            std::vector<char> buf(static_cast<size_t>(n));
            ::WideCharToMultiByte(CP_ACP, 0, varTo.bstrVal, -1, buf.data(), n, nullptr, nullptr);
            str = buf.data();
        }
        *static_cast<CString*>(pvProp) = str;
        break;
    }
    default:
        bOk = FALSE;
        break;
    }
    ::VariantClear(&varTo);
    return bOk;
}

BOOL COleControl::AmbientUserMode()
{
    BOOL bUserMode = TRUE;
    if (!GetAmbientProperty(DISPID_AMBIENT_USERMODE, VT_BOOL, &bUserMode))
        bUserMode = TRUE;
    return bUserMode;
}
