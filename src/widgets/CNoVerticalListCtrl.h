#pragma once

#include "CNoHscrollListCtrl.h"

// The server's name for the same list: no horizontal scroll bar.
class CNoVerticalListCtrl : public CNoHscrollListCtrl
{
    Q_OBJECT
public:
    using CNoHscrollListCtrl::CNoHscrollListCtrl;
};
