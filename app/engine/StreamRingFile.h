// The stream ring file: a file of fixed capacity holding raw measurement records
// ("Telv_stream.dat"); once full, appending wraps to the start and overwrites the
// oldest records. One writing and one reading stream work on the same file under
// independent locks, so the acquisition thread appends while others read.
#pragma once

#include "EngineTypes.h"
#include "EngineLock.h"

#include <fstream>

#define TELV_STREAM_FILE_NAME "Telv_stream.dat"

// Joins a directory and the stream file name into out (size bytes) with exactly one
// separator between them. Returns false when the result does not fit.
bool BuildStreamFilePath(const char* directory, char* out, size_t size);

class CStreamRingFile
{
public:
    CStreamRingFile();
    ~CStreamRingFile();
    CStreamRingFile(const CStreamRingFile&) = delete;
    CStreamRingFile& operator=(const CStreamRingFile&) = delete;

    int Open(const char* path, int capacity, HWND window);
    void Close();
    int Append(const _STRUCT_FPGAVALUES* records, int n, int* written);
    int GetCount();
    int ReadNewest(_STRUCT_FPGAVALUES* buffer, int n, int* read, int writeIndex, int unused = 0);
    int ReadAt(int index, _STRUCT_FPGAVALUES* buffer, int n, int base, int clampIndex);

    // Records held (0 to capacity), taken under the write lock so that it matches
    // the write index of the same moment.
    int GetHeldCount();
    // Records held and write index of the same moment (0x7FFFFFFF as write index
    // when the file is not open).
    void GetSnapshot(int* held, int* writeIndex);
    int GetCapacity() const { return m_nCapacity; }
    const char* GetPath() const { return m_szPath; }

    enum { RECORD_SIZE = sizeof(_STRUCT_FPGAVALUES), CLOSED_COUNT = 0x7FFFFFFF };

    char m_szPath[MAX_PATH];
    std::ifstream m_in;
    std::ofstream m_out;
    CEngineLock m_readLock;
    CEngineLock m_writeLock;
    volatile LONG m_nHeld;      // records held; read it through GetHeldCount
    int m_nCapacity;
    HWND m_hWnd;

private:
    bool ReadRecords(long long record, _STRUCT_FPGAVALUES* buffer, int n);
};
