#pragma once

#include <memory>

#include "DiffPlayer.h"
#include "HackerFactory.h"
#include "diffState.h"

// The Differenzler computer seat: keeps a normalised account of the round and
// hands every decision to its brain. Fed from outside (the advisor of a human
// seat, a table on another machine), it may meet a stream its account cannot
// follow: it then rebuilds the account from its record at the next request,
// and when even that fails answers from the record (a legal card, call 0).
class DiffJasserAdapter : public DiffPlayer {
public:
    // The brain made by HackerFactory.
    DiffJasserAdapter();
    explicit DiffJasserAdapter(std::unique_ptr<DiffJasser> brain);
    ~DiffJasserAdapter() override;
    DiffJasserAdapter(const DiffJasserAdapter&) = delete;
    DiffJasserAdapter& operator=(const DiffJasserAdapter&) = delete;

    const DiffJasser& getJasser() const { return *brain; }
    const diffState& getGlobal() const { return global; }
    const diffView& getLocal() const { return local; }
    // The account follows the record's round and the brain decides.
    bool modelUsable() const { return usable; }

protected:
    void handleNewGame() override;
    void handleNewRound() override;
    void handleDeal(int seat) override;
    void handleCall(int seat) override;
    void handleCard(int seat, int card) override;
    void selectCall() override;
    void selectCard() override;

private:
    void startRound();
    bool learnsCall(int seat) const;
    bool takeCard(int seat, jsCard card);
    bool inStep() const;
    bool rebuild();
    void dropModel(const char* why);

    std::unique_ptr<DiffJasser> brain;
    diffState global;
    diffView local;
    bool usable = false;
};
