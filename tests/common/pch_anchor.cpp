// The library that builds the test programs' shared precompiled header has to compile
// something; the header does the work.
namespace telvtest { int g_nPchAnchor = 0; }
