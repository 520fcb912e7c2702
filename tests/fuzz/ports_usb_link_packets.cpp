// What a receiver sends over the USB link: control packets on pipe 1 and
// extended data on pipe 2, untrusted, read by the host's link loop. The
// input describes one packet after another; the device below builds each
// when the loop reads it (magics, lengths, type, channel, token, sequence and
// payload as the input says, an extended-data header block and data behind
// it), and the loop serves them until the input ends. The host has commands
// of its own waiting for replies, and a write to a channel, so replies and
// acknowledgements meet real requests.
//
// What must hold: the loop answers each packet whose magics are right with
// exactly one packet and a bad one with none; what reaches a channel is,
// buffer by buffer and in order, what the receiver sent on it (some may be
// dropped, none changed or made up), and every block comes back to the
// channel's pool; a reply reaches the request it names with its own payload
// and data; a command waits for the command thread with its text and data.
//
// Input, per packet: flags (1 byte: 1 a bad head magic, 2 a bad tail magic,
// 4 a bad header block, 8 the token and request id of a request awaiting its
// reply, 16 the extended data zero-filled to their length), type, channel,
// status (2), inline length (2), extended length (4), token (4), request id
// (2), sequence (2), then the inline payload, a 2-byte count and that many
// bytes of extended data. All numbers little-endian.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "monitor/ports/usb/usb_link_session.h"
#include "monitor/ports/usb/usb_receiver_ids.h"

namespace
{
void Check(bool bHolds)
{
    if (!bHolds)
        __builtin_trap();
}

using Bytes = std::vector<uint8_t>;

// Most extended data one packet has zero-filled, so that a run stays short.
constexpr uint32_t kFillMax = 256 * 1024;

struct EXPECTED_T
{
    std::deque<Bytes> Channels[USB_LINK_CHANNELS]; // buffers a channel may deliver, in order
    std::deque<std::pair<Bytes, Bytes>> Commands;  // text and data of commands
};

class CFuzzHandle : public CUsbBackendHandle
{
};

class CFuzzDevice : public IUsbBackend
{
public:
    const uint8_t* pIn = nullptr;
    size_t nLeft = 0;
    UsbLinkSession* pSession = nullptr;
    EXPECTED_T Expected;
    // The packet the loop read last, and the extended data behind it.
    UsbLinkPacket Last{};
    Bytes LastExt;
    bool bLastExtWhole = false;
    int GoodPackets = 0;
    int Answers = 0;
    bool bAnswerDue = false;

    // A new input: nothing read, nothing expected.
    void Start(UsbLinkSession* pLinkSession)
    {
        pSession = pLinkSession;
        pIn = nullptr;
        nLeft = 0;
        Expected = EXPECTED_T();
        LastExt.clear();
        bLastExtWhole = false;
        GoodPackets = Answers = 0;
        bAnswerDue = false;
        m_Ext.clear();
        m_bResync = false;
    }

    int ListDevices(std::vector<USB_BUS_DEVICE_T>* pDevices, bool) override
    {
        USB_BUS_DEVICE_T d;
        d.Path = "fuzz";
        d.VendorId = kUsbReceiverIds[0].VendorId;
        d.ProductId = kUsbReceiverIds[0].ProductId;
        pDevices->assign(1, d);
        return 1;
    }
    std::unique_ptr<CUsbBackendHandle> Open(const std::string&, int*, USB_OPEN_FAULT_E*) override
    {
        return std::make_unique<CFuzzHandle>();
    }
    int ReadStringDescriptor(CUsbBackendHandle*, uint8_t Index, uint8_t* pBuf, int Capacity) override
    {
        const char* pText = Index == USB_DEV_SERIAL_STRING ? "123" : "ZV100";
        const int n = static_cast<int>(std::strlen(pText));
        if (Capacity < 2 + 2 * n)
            return -1;
        pBuf[0] = static_cast<uint8_t>(2 + 2 * n);
        pBuf[1] = 3;
        for (int i = 0; i < n; ++i)
        {
            pBuf[2 + 2 * i] = static_cast<uint8_t>(pText[i]);
            pBuf[3 + 2 * i] = 0;
        }
        return 2 + 2 * n;
    }
    USB_XFER_E BulkTransfer(CUsbBackendHandle*, uint8_t Endpoint, uint8_t* pBuf, int Length, uint32_t,
                            int* pDone) override
    {
        *pDone = 0;
        if (Endpoint == UsbPipeOutEndpoint(USB_PIPE_CONTROL))
        {
            Check(Length == static_cast<int>(USB_LINK_PACKET_SIZE));
            Check(bAnswerDue);
            bAnswerDue = false;
            ++Answers;
        }
        if ((Endpoint & 0x80u) == 0)
        {
            *pDone = Length;
            return USB_XFER_OK;
        }
        if (Endpoint == UsbPipeInEndpoint(USB_PIPE_CONTROL))
            return NextPacket(pBuf, Length, pDone);
        // The extended pipe gives what the packets put behind them.
        const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(Length), m_Ext.size()));
        if (n == 0)
            return USB_XFER_ERROR;
        std::copy(m_Ext.begin(), m_Ext.begin() + n, pBuf);
        m_Ext.erase(m_Ext.begin(), m_Ext.begin() + n);
        *pDone = n;
        return USB_XFER_OK;
    }
    int ClearHalt(CUsbBackendHandle*, uint8_t) override { return 0; }

private:
    template <class T> T Take()
    {
        T v{};
        const size_t n = std::min(sizeof(T), nLeft);
        std::memcpy(&v, pIn, n);
        pIn += n;
        nLeft -= n;
        return v;
    }

    USB_XFER_E NextPacket(uint8_t* pBuf, int Length, int* pDone)
    {
        // The answer to the packet before is sent before the next is read.
        Check(!bAnswerDue);
        if (nLeft == 0 || Length != static_cast<int>(USB_LINK_PACKET_SIZE))
        {
            pSession->bStop.store(true);
            return USB_XFER_ERROR;
        }
        const uint8_t flags = Take<uint8_t>();
        UsbLinkPacket p;
        UsbLinkInitPacket(&p, Take<uint8_t>());
        p.Channel = Take<uint8_t>();
        p.Status = Take<int16_t>();
        p.InlineLength = Take<uint16_t>();
        p.ExtLength = Take<uint32_t>();
        p.Token = Take<uint32_t>();
        p.RequestId = Take<uint16_t>();
        p.Sequence = Take<uint16_t>();
        if (flags & 1)
            p.MagicHead ^= 1;
        if (flags & 2)
            p.MagicTail ^= 0x80000000u;
        if (flags & 8)
        {
            // A request that awaits its reply, from the channel byte on.
            for (uint32_t i = 0; i < UsbLinkSession::REQUESTS; ++i)
            {
                const UsbLinkRequest* pRequest = pSession->Awaiting[(p.Channel + i) % UsbLinkSession::REQUESTS];
                if (pRequest != nullptr)
                {
                    p.Token = pRequest->Token;
                    p.RequestId = pRequest->RequestId;
                    break;
                }
            }
        }
        const size_t nInline = std::min<size_t>({p.InlineLength, USB_LINK_INLINE_MAX, nLeft});
        std::memcpy(p.Payload, pIn, nInline);
        pIn += nInline;
        nLeft -= nInline;
        Bytes ext(pIn, pIn + std::min<size_t>(Take<uint16_t>(), nLeft));
        pIn += ext.size();
        nLeft -= ext.size();
        if ((flags & 16) && p.ExtLength <= kFillMax && ext.size() < UsbLinkPadded(p.ExtLength))
            ext.resize(UsbLinkPadded(p.ExtLength), 0);
        // A packet's extended data are what follows it; what the loop left
        // unread of the packet before is gone.
        m_Ext.clear();
        if (p.ExtLength > 0 || !ext.empty())
        {
            uint8_t header[USB_LINK_EXT_BLOCK];
            UsbLinkInitExtHeader(header);
            if (flags & 4)
                header[1] ^= 0x10;
            m_Ext.insert(m_Ext.end(), header, header + sizeof(header));
            m_Ext.insert(m_Ext.end(), ext.begin(), ext.end());
        }

        Last = p;
        bLastExtWhole = p.ExtLength > 0 && !(flags & 4) && ext.size() >= UsbLinkPadded(p.ExtLength);
        LastExt.assign(ext.begin(), ext.begin() + std::min<size_t>(ext.size(), p.ExtLength));
        // After a packet with bad magics the loop reads one packet's length
        // and throws it away, unanswered.
        const bool bGood = UsbLinkPacketMagicsOk(p) && !m_bResync;
        m_bResync = !UsbLinkPacketMagicsOk(p) && !m_bResync;
        GoodPackets += bGood;
        bAnswerDue = bGood;
        if (bGood && p.InlineLength <= USB_LINK_INLINE_MAX)
        {
            if (p.Type == USB_LINK_TYPE_CHANNEL_DATA && p.Channel < USB_LINK_CHANNELS)
            {
                if (p.InlineLength > 0)
                    Expected.Channels[p.Channel].emplace_back(p.Payload, p.Payload + p.InlineLength);
                if (bLastExtWhole)
                    Expected.Channels[p.Channel].push_back(LastExt);
            }
            else if (p.Type == USB_LINK_TYPE_COMMAND && (p.ExtLength == 0 || bLastExtWhole))
                Expected.Commands.emplace_back(Bytes(p.Payload, p.Payload + p.InlineLength),
                                               p.ExtLength > 0 ? LastExt : Bytes());
        }
        std::memcpy(pBuf, &p, sizeof(p));
        *pDone = Length;
        return USB_XFER_OK;
    }

    std::deque<uint8_t> m_Ext;
    bool m_bResync = false;
};

CFuzzDevice* g_pDevice = nullptr;

void OnReply(UsbLinkSession*, UsbLinkRequest* pRequest, int Status, const UsbLinkPacket* pReply,
             const uint8_t* pInline, uint32_t InlineLength, const uint8_t* pExt, uint32_t ExtLength)
{
    if (Status != USB_LINK_ACCEPTED)
    {
        Check(Status == USB_LINK_EVICTED && pReply == nullptr);
        return;
    }
    const UsbLinkPacket& sent = g_pDevice->Last;
    Check(pReply != nullptr && pReply->Token == pRequest->Token && pReply->RequestId == pRequest->RequestId);
    Check(sent.Token == pRequest->Token && sent.RequestId == pRequest->RequestId);
    Check(InlineLength == sent.InlineLength && std::memcmp(pInline, sent.Payload, InlineLength) == 0);
    Check(ExtLength == sent.ExtLength);
    if (ExtLength > 0)
        Check(g_pDevice->bLastExtWhole && std::memcmp(pExt, g_pDevice->LastExt.data(), ExtLength) == 0);
}

// Buffers taken from a channel must be the expected ones, in order, some
// left out.
void CheckChannel(UsbLinkChannel& Channel, std::deque<Bytes>* pExpected)
{
    while (UsbLinkDescriptor* pDesc = Channel.WaitPop(0))
    {
        const Bytes got(pDesc->pData, pDesc->pData + pDesc->Length);
        Check(pDesc->Length <= pDesc->Capacity);
        while (!pExpected->empty() && pExpected->front() != got)
            pExpected->pop_front();
        Check(!pExpected->empty());
        pExpected->pop_front();
        Channel.GiveBack(pDesc);
    }
    Check(Channel.GetDataPool().GetFreeCount() == Channel.GetDataPool().GetBlockCount());
}

// One session for the whole run (its pools are large); each input starts it
// from the same state: everything given back, counters at their start. That
// every block of every pool is free again then is checked too.
struct WORLD_T
{
    std::shared_ptr<CFuzzDevice> pDevice = std::make_shared<CFuzzDevice>();
    UsbDeviceTable Table{pDevice};
    UsbDeviceRecord* pRecord = nullptr;
    std::unique_ptr<UsbLinkSession> pSession;

    WORLD_T()
    {
        Check(UsbDevRefresh(&Table) == 1);
        pRecord = UsbDevGetByIndex(&Table, 0);
        Check(UsbDevOpen(&Table, pRecord) == USB_DEV_OK);
        pSession = std::make_unique<UsbLinkSession>(&Table);
        pSession->pDevice.store(pRecord);
        pSession->bDeviceOpen = true;
        std::strcpy(pSession->SerialNumber, "123");
    }

    void Reset()
    {
        UsbLinkSession& s = *pSession;
        UsbLinkRequest* pRequest = nullptr;
        while (s.SendRing.Pop(&pRequest) == 1)
            UsbLinkFreeRequest(&s, pRequest);
        for (UsbLinkRequest*& pAwaiting : s.Awaiting)
        {
            UsbLinkFreeRequest(&s, pAwaiting);
            pAwaiting = nullptr;
        }
        UsbLinkCommand* pCommand = nullptr;
        while (s.CmdRing.Pop(&pCommand) == 1)
            ReleaseCommand(&s, pCommand);
        for (std::unique_ptr<UsbLinkChannel>& pChannel : s.Channels)
        {
            pChannel->Flush();
            Check(pChannel->GetDataPool().GetFreeCount() == pChannel->GetDataPool().GetBlockCount());
        }
        Check(s.CtrlPkg.GetFreeCount() == s.CtrlPkg.GetBlockCount());
        Check(s.ExData.GetFreeCount() == s.ExData.GetBlockCount());
        Check(s.Requests.GetFreeCount() == s.Requests.GetCount());
        Check(s.Commands.GetFreeCount() == s.Commands.GetCount());
        s.pSent = nullptr;
        s.AwaitingCount.store(0);
        std::fill(std::begin(s.Generations), std::end(s.Generations), 0u);
        s.RequestIdCounter = 0;
        s.SequenceCounter = 0;
        s.LastSequence = 0;
        s.FailedReads = 0;
        s.LinkState.store(USB_LINK_UP);
        s.bLinkResetPending.store(false);
        s.bStop.store(false);
        pDevice->Start(&s);
    }

    static void ReleaseCommand(UsbLinkSession* pSession, UsbLinkCommand* pCommand)
    {
        pSession->ExData.GiveBackBytes(pCommand->pText, pCommand->TextCapacity);
        if (pCommand->pExtData != nullptr)
            pSession->ExData.GiveBackBytes(pCommand->pExtData, pCommand->ExtCapacity);
        pSession->Commands.GiveBack(pCommand);
    }
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Nothing waits: every transfer either moves bytes or fails at once.
    USB_LINK_TIMING_T& timing = UsbLinkTiming();
    timing.ControlReadMs = 1;
    timing.ResyncReadMs = 1;
    timing.ControlWriteMs = 1;
    timing.ExtTransferMs = 1;
    timing.ReconnectPollMs = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static WORLD_T* pWorld = new WORLD_T;
    if (nSize > 64 * 1024)
        return 0;
    pWorld->Reset();
    CFuzzDevice* pDevice = pWorld->pDevice.get();
    UsbLinkSession* pSession = pWorld->pSession.get();
    g_pDevice = pDevice;
    pDevice->pIn = pData;
    pDevice->nLeft = nSize;

    // The host's own traffic: commands that wait for replies and bytes for channel 1.
    for (const char* pText : {"log version", "log bestposa", "unlogall"})
        Check(UsbLinkSendCommand(pSession, pText, OnReply) > 0);
    const Bytes write(1000, 0x5A);
    Check(UsbLinkSendChannelData(pSession, 1, write.data(), static_cast<uint32_t>(write.size())) == 0);

    UsbLinkServe(pSession);
    Check(pDevice->Answers == pDevice->GoodPackets);

    for (uint32_t ch = 0; ch < USB_LINK_CHANNELS; ++ch)
        CheckChannel(*pSession->Channels[ch], &pDevice->Expected.Channels[ch]);
    UsbLinkCommand* pCommand = nullptr;
    while (pSession->CmdRing.Pop(&pCommand) == 1)
    {
        const Bytes text(pCommand->pText, pCommand->pText + pCommand->TextCapacity - 1);
        const Bytes ext(pCommand->pExtData, pCommand->pExtData + pCommand->ExtLength);
        Check(pCommand->pText[pCommand->TextCapacity - 1] == '\0');
        auto& expected = pDevice->Expected.Commands;
        while (!expected.empty() && (expected.front().first != text || expected.front().second != ext))
            expected.pop_front();
        Check(!expected.empty());
        expected.pop_front();
        WORLD_T::ReleaseCommand(pSession, pCommand);
    }
    return 0;
}
