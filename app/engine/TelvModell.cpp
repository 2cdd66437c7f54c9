/*
 * Connects the program to the measuring chip through one of two adapter libraries loaded at run
 * time. Both library objects, the device list and the selection live in the global g_TelvModell,
 * whose interface type decides where a call goes; with no matching library object, register access
 * returns TELV_STATUS_NO_ADAPTER. Libraries are loaded first, then the device list is built and an
 * entry selected from it. EEPROM access, the chip probe and the batch read of measuring records
 * rest on an open adapter, while the COM port scan asks the system directly.
 */
#include "TelvModell.h"
#include "FpgaValues.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

CTelvModell g_TelvModell;

namespace
{
typedef CQUORVEL* (*PFN_CREATE_QUORVEL)();
typedef CKelsup* (*PFN_CREATE_KELSUP)();

const char kComListSerial[] = "RUDIX - Qor A";
const char kComListDescription[] = "RUDIX - Qor";

// Both libraries can be loaded together, so the interface type picks the one in use. At most one
// of UsbAdapter and ComAdapter returns an object, which lets callers try one after the other.
CQUORVEL* UsbAdapter()
{
    return g_TelvModell.m_nInterfaceType == TELV_INTERFACE_USB ? g_TelvModell.m_pQuorvel : nullptr;
}

CKelsup* ComAdapter()
{
    return g_TelvModell.m_nInterfaceType == TELV_INTERFACE_COM ? g_TelvModell.m_pKelsup : nullptr;
}

// Description of a device-list record as compared: at most 64 characters, with
// every non-breaking space (0xA0) turned into a plain space.
void NormalisedDescription(const FT_DEVICE_LIST_INFO_NODE& rec, char (&out)[65])
{
    size_t n = 0;
    // The length is tested before the character, because a full field has no terminator. With 64
    // characters n ends at 64, the last place in out, which takes the terminator.
    while (n < sizeof(rec.Description) && rec.Description[n] != '\0')
    {
        // Where plain char is signed, the byte 0xA0 reads as -96 and would never equal 0xA0, hence
        // the unsigned copy.
        const unsigned char c = static_cast<unsigned char>(rec.Description[n]);
        out[n] = (c == 0xA0) ? ' ' : static_cast<char>(c);
        ++n;
    }
    out[n] = '\0';
}

bool DescriptionIs(const FT_DEVICE_LIST_INFO_NODE& rec, const char* text)
{
    char d[65];
    NormalisedDescription(rec, d);
    return std::strcmp(d, text) == 0;
}

bool PairIs(const FT_DEVICE_LIST_INFO_NODE& a, const FT_DEVICE_LIST_INFO_NODE& b, const char* textA, const char* textB)
{
    return DescriptionIs(a, textA) && DescriptionIs(b, textB);
}
}

CTelvModell::CTelvModell()
    : m_nInterfaceType(0), m_nAdapterKind(0), m_pQuorvel(nullptr), m_pKelsup(nullptr),
      m_hQuorvelLib(nullptr), m_hKelsupLib(nullptr), m_pszSelectedSerial(nullptr), m_wClockDivisor(0),
      m_byWaitAfterRd0(0), m_bySpiHwa(0), m_byComPort(0), m_nDevListKind(LIST_NONE)
{
    m_DevList.dwNumDevs = 0;
    m_DevList.pDevInfo = nullptr;
    std::memset(m_szSelectedSerial, 0, sizeof(m_szSelectedSerial));
}

// The device is closed while its library object still exists; the list and then the libraries
// follow.
CTelvModell::~CTelvModell()
{
    if (m_nInterfaceType == TELV_INTERFACE_USB && m_pQuorvel && m_pQuorvel->IsDeviceOpen())
    {
        m_pQuorvel->CloseDevice();
        m_nAdapterKind = TELV_ADAPTER_NONE;
    }
    else if (m_nInterfaceType == TELV_INTERFACE_COM && m_pKelsup && m_pKelsup->IsDeviceOpen())
    {
        m_pKelsup->CloseDevice();
    }
    FreeDeviceList();
    ReleaseAdapters();
}

// Keeps its own copy, so the selection does not depend on the caller's buffer. Null clears it, and
// m_pszSelectedSerial is then null instead of pointing to an empty text.
void CTelvModell::SetSelectedSerial(const char* serial)
{
    if (!serial)
    {
        m_szSelectedSerial[0] = '\0';
        m_pszSelectedSerial = nullptr;
        return;
    }
    // A serial number field holds at most 15 characters and the terminator.
    std::strncpy(m_szSelectedSerial, serial, sizeof(m_szSelectedSerial) - 1);
    // strncpy writes no terminator when the serial fills the space, so the last byte is set here.
    m_szSelectedSerial[sizeof(m_szSelectedSerial) - 1] = '\0';
    m_pszSelectedSerial = m_szSelectedSerial;
}

// The list goes back to whoever allocated it, as recorded in m_nDevListKind. Afterwards the fields
// describe an empty list, so a second call does nothing.
void CTelvModell::FreeDeviceList()
{
    if (m_DevList.pDevInfo)
    {
        if (m_nDevListKind == TELV_INTERFACE_USB && m_pQuorvel)
            m_pQuorvel->DeleteFTDIDevicesList(&m_DevList);
        else if (m_nDevListKind == TELV_INTERFACE_COM)
            delete[] m_DevList.pDevInfo;
        // A USB list whose library object is already gone cannot be handed back;
        // it is dropped rather than freed with the wrong allocator.
    }
    m_DevList.pDevInfo = nullptr;
    m_DevList.dwNumDevs = 0;
    m_nDevListKind = LIST_NONE;
}

// Each step needs the next one's object: the USB list is returned through the library object, and
// the object is destroyed by code inside the library, so FreeLibrary comes last. A COM list comes
// from this module's own new[] and may stay.
void CTelvModell::ReleaseAdapters()
{
    if (m_pQuorvel)
    {
        if (m_nDevListKind == TELV_INTERFACE_USB)
            FreeDeviceList();
        m_pQuorvel->DestroyInstance();
        m_pQuorvel = nullptr;
    }
    if (m_pKelsup)
    {
        m_pKelsup->Destroy_CKelsup_Instance();
        m_pKelsup = nullptr;
    }
    if (m_hQuorvelLib)
    {
        ::FreeLibrary(m_hQuorvelLib);
        m_hQuorvelLib = nullptr;
    }
    if (m_hKelsupLib)
    {
        ::FreeLibrary(m_hKelsupLib);
        m_hKelsupLib = nullptr;
    }
    m_nAdapterKind = TELV_ADAPTER_NONE;
}

unsigned long LoadAdapterLibraries()
{
    return LoadAdapterLibrariesFrom("quorvellib.dll", "Kelsup.dll");
}

// Starts by releasing earlier libraries, so it can be called again. The first step that fails ends
// the loading; what was obtained up to then stays in g_TelvModell until the next call or the
// destructor releases it. A missing COM library thus returns an error with the USB object in
// place.
unsigned long LoadAdapterLibrariesFrom(const char* usbLibrary, const char* comLibrary)
{
    CTelvModell& m = g_TelvModell;
    m.ReleaseAdapters();

    m.m_hQuorvelLib = ::LoadLibraryA(usbLibrary);
    if (!m.m_hQuorvelLib)
        return TELV_STATUS_NO_LIBRARY;
    PFN_CREATE_QUORVEL createUsb =
        reinterpret_cast<PFN_CREATE_QUORVEL>(::GetProcAddress(m.m_hQuorvelLib, "CQUORVEL_CreateInstance"));
    if (!createUsb)
        return TELV_STATUS_NO_LIBRARY;
    m.m_pQuorvel = createUsb();
    if (!m.m_pQuorvel)
        return TELV_STATUS_NO_LIBRARY;

    m.m_hKelsupLib = ::LoadLibraryA(comLibrary);
    if (!m.m_hKelsupLib)
        return TELV_STATUS_NO_LIBRARY;
    PFN_CREATE_KELSUP createCom =
        reinterpret_cast<PFN_CREATE_KELSUP>(::GetProcAddress(m.m_hKelsupLib, "Create_CKelsup_Instance"));
    if (!createCom)
        return TELV_STATUS_NO_LIBRARY;
    m.m_pKelsup = createCom();
    if (!m.m_pKelsup)
        return TELV_STATUS_NO_LIBRARY;
    return TELV_STATUS_OK;
}

unsigned long CreateAdapterDeviceList()
{
    CTelvModell& m = g_TelvModell;
    if (m.m_nInterfaceType == TELV_INTERFACE_USB && m.m_pQuorvel)
    {
        // A rescan replaces the previous list, which is handed back to whoever built it.
        m.FreeDeviceList();
        const unsigned long st = m.m_pQuorvel->CreateFTDIDeviceList(&m.m_DevList);
        // Set even when the call failed, so that anything the library did allocate is handed back
        // to it.
        m.m_nDevListKind = TELV_INTERFACE_USB;
        return st;
    }
    if (m.m_nInterfaceType == TELV_INTERFACE_COM && m.m_pKelsup)
    {
        m.FreeDeviceList();
        // The COM library is not asked for a list. One fixed record stands for its adapter, so
        // index 0 is the one choice SelectAdapter accepts.
        FT_DEVICE_LIST_INFO_NODE* rec = new (std::nothrow) FT_DEVICE_LIST_INFO_NODE[1];
        if (!rec)
            return TELV_STATUS_NO_ADAPTER;
        std::memset(rec, 0, sizeof(FT_DEVICE_LIST_INFO_NODE));
        std::strcpy(rec->SerialNumber, kComListSerial);
        std::strcpy(rec->Description, kComListDescription);
        m.m_DevList.pDevInfo = rec;
        m.m_DevList.dwNumDevs = 1;
        m.m_nDevListKind = TELV_INTERFACE_COM;
        return TELV_STATUS_OK;
    }
    return TELV_STATUS_NO_ADAPTER;
}

// Returns 1 when the list entry is a known adapter that the library also finds at this index, else
// 0. For a COM adapter the single entry needs no further check.
int SelectAdapter(unsigned short index)
{
    CTelvModell& m = g_TelvModell;
    const _QUORVEL_DEVLIST& list = m.m_DevList;
    if (!list.pDevInfo || list.dwNumDevs == 0 || index >= list.dwNumDevs)
        return 0;
    if (m.m_nInterfaceType == TELV_INTERFACE_COM)
        return m.m_pKelsup ? 1 : 0;
    if (m.m_nInterfaceType != TELV_INTERFACE_USB || !m.m_pQuorvel)
        return 0;

    const FT_DEVICE_LIST_INFO_NODE& rec = list.pDevInfo[index];
    int kind = TELV_ADAPTER_NONE;
    // A 232H device has one channel and is known by its own description. Other types must form a
    // pair of neighbouring entries.
    if (rec.Type == FT_DEVICE_232H)
    {
        if (DescriptionIs(rec, "ZELK - USB to SPI (Ver.2)") || DescriptionIs(rec, "RUDIX - USB to SPI (Ver.2)"))
            kind = TELV_ADAPTER_USB_TO_SPI_V2;
        else if (DescriptionIs(rec, "RUDIX - Dulmec") || DescriptionIs(rec, "ZELK - Dulmec"))
            kind = TELV_ADAPTER_DULMEC;
        else
            return 0;
    }
    else
    {
        // A dual-channel device is listed as channel A followed by channel B.
        if (static_cast<DWORD>(index) + 1 >= list.dwNumDevs)
            return 0;
        const FT_DEVICE_LIST_INFO_NODE& next = list.pDevInfo[index + 1];
        if (PairIs(rec, next, "RUDIX - USB to SPI A", "RUDIX - USB to SPI B") ||
            PairIs(rec, next, "ZELK - USB to SPI A", "ZELK - USB to SPI B"))
            kind = TELV_ADAPTER_USB_TO_SPI;
        else if (PairIs(rec, next, "RUDIX - Kavrion A", "RUDIX - Kavrion B") ||
                 PairIs(rec, next, "ZELK - Kavrion A", "ZELK - Kavrion B"))
            kind = TELV_ADAPTER_KAVRION;
        else
            return 0;
    }
    m.m_nAdapterKind = kind;

    // One byte longer than the field, so the text ends even when the serial number fills it.
    char serial[sizeof(rec.SerialNumber) + 1];
    std::memcpy(serial, rec.SerialNumber, sizeof(rec.SerialNumber));
    serial[sizeof(rec.SerialNumber)] = '\0';
    // The library searches by serial number. A different position, as with two devices of equal
    // serial number, means that this entry cannot be addressed and counts as failure.
    return m.m_pQuorvel->SearchFTDIDevice(serial, &m.m_DevList) == static_cast<int>(index) ? 1 : 0;
}

// Just the USB branch resets the adapter kind, since SelectAdapter sets it for USB alone.
unsigned long CloseAdapter()
{
    CTelvModell& m = g_TelvModell;
    if (CQUORVEL* usb = UsbAdapter())
    {
        const unsigned long st = usb->CloseDevice();
        m.m_nAdapterKind = TELV_ADAPTER_NONE;
        return st;
    }
    if (CKelsup* com = ComAdapter())
        return com->CloseDevice();
    return TELV_STATUS_NO_ADAPTER;
}

bool IsAdapterOpen()
{
    if (CQUORVEL* usb = UsbAdapter())
        return usb->m_hDevice != nullptr;
    if (CKelsup* com = ComAdapter())
        return com->IsDeviceOpen() != 0;
    return false;
}

unsigned long AdapterWriteRegister8(unsigned char reg, unsigned char value)
{
    if (CQUORVEL* usb = UsbAdapter())
        return usb->WriteRegister8(reg, value, g_TelvModell.m_bySpiHwa);
    if (CKelsup* com = ComAdapter())
        return com->WriteRegister8(reg, value, g_TelvModell.m_bySpiHwa);
    return TELV_STATUS_NO_ADAPTER;
}

unsigned long AdapterWriteRegister16(unsigned char reg, unsigned short value)
{
    if (CQUORVEL* usb = UsbAdapter())
        return usb->WriteRegister16(reg, value, g_TelvModell.m_bySpiHwa);
    if (CKelsup* com = ComAdapter())
        return com->WriteRegister16(reg, value, g_TelvModell.m_bySpiHwa);
    return TELV_STATUS_NO_ADAPTER;
}

unsigned long AdapterWriteRegister32(unsigned char reg, unsigned long value)
{
    if (CQUORVEL* usb = UsbAdapter())
        return usb->WriteRegister32(reg, value, g_TelvModell.m_bySpiHwa);
    if (CKelsup* com = ComAdapter())
        return com->WriteRegister32(reg, value, g_TelvModell.m_bySpiHwa);
    return TELV_STATUS_NO_ADAPTER;
}

// The USB call also takes the wait setting; the COM call has no such parameter. The status must be
// checked before the value is used.
unsigned long AdapterReadRegister32(unsigned char reg, unsigned long* out)
{
    if (CQUORVEL* usb = UsbAdapter())
        return usb->ReadRegister32(reg, out, g_TelvModell.m_bySpiHwa, g_TelvModell.m_byWaitAfterRd0);
    if (CKelsup* com = ComAdapter())
        return com->ReadRegister32(reg, out, g_TelvModell.m_bySpiHwa);
    return TELV_STATUS_NO_ADAPTER;
}

int ProbeChipType()
{
    unsigned long v = 0;
    if (AdapterReadRegister32(0x08, &v) != TELV_STATUS_OK)
        return 0;
    // Bits 20 to 23 of register 0x08 tell the chips apart: 0x00900000 gives 9 and so type 1. A
    // failed read and an unknown code both give 0, the value that keeps the measuring timer from
    // fetching.
    switch ((v >> 20) & 0x0F)
    {
    case 9:
        return 1;   // "RX-Telvan"
    case 6:
        return 2;   // "RX-TelvM"
    default:
        return 0;
    }
}

namespace
{
// The port number of a DOS device name "COMn" (any case, n from 1 to 255 without leading
// zeros), or 0 for any other name.
unsigned ComPortNumber(const char* name)
{
    // For the bare name "COM" the fourth character is the terminator, which lies below '1', so
    // nothing after it is read.
    if (_strnicmp(name, "COM", 3) != 0 || name[3] < '1' || name[3] > '9')
        return 0;
    unsigned n = 0;
    for (const char* p = name + 3; *p; ++p)
    {
        // Accepts digits at positions 3 to 5, which also keeps n small: "COM12" gives 1, then 12,
        // while "COM1234" is refused at its fourth digit.
        if (*p < '0' || *p > '9' || p - name > 5)
            return 0;
        n = n * 10 + static_cast<unsigned>(*p - '0');
    }
    return n <= TELV_COMPORT_ENTRIES ? n : 0;
}

// Marks in present[n - 1] the COM ports among the DOS devices the system lists; false when the
// system gives no list (then every name must be asked for).
bool ListComPorts(bool (&present)[TELV_COMPORT_ENTRIES])
{
    std::vector<char> names(16 * 1024);
    for (;;)
    {
        const DWORD used = ::QueryDosDeviceA(nullptr, names.data(), static_cast<DWORD>(names.size()));
        if (used)
        {
            names.resize(used);
            break;
        }
        // The buffer grows fourfold from 16 KB up to 4 MB. If that is still too small, or another
        // error occurs, the caller asks for each port by name.
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || names.size() >= 4 * 1024 * 1024)
            return false;
        names.resize(names.size() * 4);
    }
    // The names follow one another, each with its terminator, and an empty name ends the list. The
    // two extra zeros make sure the loop meets that end.
    names.push_back('\0');
    names.push_back('\0');
    for (const char* p = names.data(); *p; p += std::strlen(p) + 1)
        if (const unsigned n = ComPortNumber(p))
            present[n - 1] = true;
    return true;
}
} // namespace

// Expects room for TELV_COMPORT_ENTRIES records, entry n - 1 being COMn. Returns 1 if at least one
// port exists, not how many.
int EnumerateComPorts(_STRUCT_COMPORT_ENTRY* entries)
{
    if (!entries)
        return 0;
    // The system lists its DOS devices in one call; only the COM ports among them are asked
    // for one by one (a system without the list is asked for every name).
    bool present[TELV_COMPORT_ENTRIES] = {};
    const bool listed = ListComPorts(present);
    int any = 0;
    for (unsigned n = 1; n <= TELV_COMPORT_ENTRIES; ++n)
    {
        _STRUCT_COMPORT_ENTRY& e = entries[n - 1];
        // Every field of every record is written, whatever the caller's memory held.
        std::memset(&e, 0, sizeof(e));
        char name[16];
        std::snprintf(name, sizeof(name), "COM%u", n);
        e.nPort = static_cast<int>(n);
        std::snprintf(e.szName, sizeof(e.szName), "%s", name);
        if (listed && !present[n - 1])
            continue;
        char target[1024];
        if (!::QueryDosDeviceA(name, target, sizeof(target)))
            continue;
        e.bExists = 1;
        any = 1;
        char device[32];
        // Ports from COM10 upwards open just with the device prefix; it works for the lower
        // numbers too.
        std::snprintf(device, sizeof(device), "\\\\.\\COM%u", n);
        HANDLE h = ::CreateFileA(device, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
        {
            const DWORD err = ::GetLastError();
            // A port that another program holds refuses this exclusive open. Other errors leave it
            // as existing and not busy.
            if (err == ERROR_ACCESS_DENIED || err == ERROR_GEN_FAILURE || err == ERROR_SHARING_VIOLATION)
                e.bBusy = 1;
        }
        else
        {
            ::CloseHandle(h);
        }
    }
    return any;
}

// Register 0x22 is set to 3 for the writing and back to 0 afterwards, even when a byte failed. The
// first write error takes precedence over the status of that last step.
unsigned long WriteEeprom(int address, int count, const unsigned char* bytes)
{
    unsigned long st = AdapterWriteRegister8(0x22, 3);
    if (st != TELV_STATUS_OK)
        return st;
    if (!bytes)
        count = 0;
    unsigned long failed = TELV_STATUS_OK;
    for (int i = 0; i < count; ++i)
    {
        // The word holds the command in the upper part, the address in bits 8 to 15 and the byte
        // below: 0x5A at address 12 gives 0x00040C5A. Addresses wrap after 255.
        const unsigned long word = 0x00040000ul + (static_cast<unsigned long>((address + i) & 0xFF) << 8) + bytes[i];
        st = AdapterWriteRegister32(0x20, word);
        if (st != TELV_STATUS_OK)
        {
            failed = st;
            break;
        }
        ::Sleep(20);
    }
    st = AdapterWriteRegister8(0x22, 0);
    return failed != TELV_STATUS_OK ? failed : st;
}

unsigned long ReadEeprom(int address, int count, unsigned char* bytes)
{
    if (count < 1 || !bytes)
        return TELV_STATUS_OK;
    for (int i = 0; i < count; ++i)
    {
        // Same layout with the read command and no data: address 12 gives 0x00080C00. The answer
        // comes back in the low byte of the same register.
        const unsigned long word = 0x00080000ul + (static_cast<unsigned long>((address + i) & 0xFF) << 8);
        unsigned long st = AdapterWriteRegister32(0x20, word);
        if (st != TELV_STATUS_OK)
            return st;
        ::Sleep(10);
        unsigned long v = 0;
        st = AdapterReadRegister32(0x20, &v);
        if (st != TELV_STATUS_OK)
            return st;
        // Bytes are stored one at a time, so after an error the ones already read remain in the
        // buffer.
        bytes[i] = static_cast<unsigned char>(v & 0xFF);
    }
    return TELV_STATUS_OK;
}

unsigned long ReadEeprom(int count, unsigned char* bytes)
{
    return ReadEeprom(TELV_EEPROM_IMAGE_ADDRESS, count, bytes);
}

// On entry count is the number wanted, on return the number of complete records, also after an
// error. It is zeroed first, so a caller can rely on it whatever the status.
unsigned long ReadValueList(_STRUCT_FPGAVALUES* records, int* count)
{
    if (!count)
        return TELV_STATUS_NO_ADAPTER;
    const int wanted = *count;
    *count = 0;
    if (wanted < 1 || !records)
        return TELV_STATUS_NO_ADAPTER;
    unsigned char regs[TELV_VALUE_REGISTER_COUNT];
    std::memcpy(regs, g_ValueRegisterList, sizeof(regs));
    while (*count < wanted)
    {
        unsigned long values[TELV_VALUE_REGISTER_COUNT] = {0};
        unsigned long st;
        // The adapter is looked up again for each record. The two libraries take the value array
        // and the register count in opposite order.
        if (CQUORVEL* usb = UsbAdapter())
            st = usb->ReadListRegister(regs, values, TELV_VALUE_REGISTER_COUNT, g_TelvModell.m_bySpiHwa,
                                       g_TelvModell.m_byWaitAfterRd0);
        else if (CKelsup* com = ComAdapter())
            st = com->ReadListRegister(regs, TELV_VALUE_REGISTER_COUNT, values, g_TelvModell.m_bySpiHwa);
        else
            return TELV_STATUS_NO_ADAPTER;
        if (st != TELV_STATUS_OK)
            return st;
        // Reached after a good read alone, so a broken record is neither unpacked nor counted.
        UnpackFpgaValues(values, &records[*count]);
        ++*count;
    }
    return TELV_STATUS_OK;
}
