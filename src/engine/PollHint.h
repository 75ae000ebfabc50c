#pragma once
// The part of a service the engine polls every frame that says whether a poll has anything to do.

namespace engine {

class PollHint {
public:
    // Whether poll() may deliver something and busy() may hold. It stays true (the engine polls
    // and asks every frame) unless the implementation keeps it up to date through noteQueue(), as
    // the in-memory ones do; while it is false the engine calls neither.
    bool mayHaveWork() const { return mayHaveWork_; }

protected:
    void noteQueue(bool nonEmpty) { mayHaveWork_ = nonEmpty; }

private:
    bool mayHaveWork_ = true;
};

}  // namespace engine
