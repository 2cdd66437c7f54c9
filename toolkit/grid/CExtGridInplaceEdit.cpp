/*
 * Defines the editor's run-time class record, naming the edit control as base.
 */
#include "CExtGridInplaceEdit.h"

IMPLEMENT_DYNAMIC(CExtGridInplaceEdit, CExtEditBase)
