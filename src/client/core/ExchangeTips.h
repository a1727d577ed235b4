#pragma once

#include "CRecordExchange.h"
#include "FormTip.h"

// The tips that the login and registration windows share for a failed exchange.
FormTip ExchangeFailureTip(CRecordExchange::Failure failure);
