/*
 * Maps a failed exchange to the tip a window shows. A connect failure points at the connection
 * anchor; send and receive failures go to a message box. All use the same caption and the error
 * icon.
 */
#include "ExchangeTips.h"

FormTip ExchangeFailureTip(CRecordExchange::Failure failure)
{
    const QString caption = QStringLiteral("错误提示");
    switch (failure) {
    case CRecordExchange::Failure::ConnectFailed:
        return FormTip{FormTip::Target::ConnectionAnchor, caption,
                       QStringLiteral("连接服务器失败，请检查“网络设置”IP地址和端口！"),
                       AlertIcon::Error};
    case CRecordExchange::Failure::SendFailed:
        return FormTip{FormTip::Target::MessageBox, caption,
                       QStringLiteral("给服务器发送数据失败，服务器已关闭！"), AlertIcon::Error};
    case CRecordExchange::Failure::ReceiveFailed:
        return FormTip{FormTip::Target::MessageBox, caption,
                       QStringLiteral("接收数据失败，服务器已关闭！"), AlertIcon::Error};
    }
    // Reached only for a value outside the enum, which shows nothing.
    return FormTip::none();
}
