#pragma once
// HTTP stand-in: records requests and answers them from scripted replies on the next poll().
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Http.h"

namespace engine {

class FakeHttp : public Http {
public:
    struct Request { std::string method, url; HttpForm form; };

    // Reply for every request whose URL equals `url` (the latest script wins).
    void script(const std::string& url, HttpResponse reply) { replies_[url] = std::move(reply); }
    // Picture for every picture download from `url`.
    void scriptPicture(const std::string& url, PictureResponse reply) { pictures_[url] = std::move(reply); }
    // A decoded picture of w × h pixels in one grey, for scripted downloads.
    static PictureResponse picture(int w, int h) {
        PictureResponse r;
        r.picture.width = w;
        r.picture.height = h;
        r.picture.rgba.assign(size_t(w) * size_t(h) * 4, 128);
        return r;
    }
    // Reply used when no script matches (default: a transport error).
    HttpResponse fallback{0, "no route (test)", ""};
    // When false, requests stay in flight until deliverAll().
    bool autoDeliver = true;

    std::vector<Request> requests;

    FakeHttp() { noteQueue(false); }

    void post(const std::string& url, const HttpForm& form, HttpCallback done) override {
        requests.push_back({"POST", url, form});
        inflight_.push_back({url, std::move(done)});
        noteQueue(true);
    }
    void get(const std::string& url, HttpCallback done) override {
        requests.push_back({"GET", url, {}});
        inflight_.push_back({url, std::move(done)});
        noteQueue(true);
    }
    void getPicture(const std::string& url, PictureCallback done) override {
        requests.push_back({"GET", url, {}});
        PictureCallback cb = std::move(done);
        inflight_.push_back({url, [this, url, cb](const HttpResponse&) {
            auto it = pictures_.find(url);
            PictureResponse r = it != pictures_.end() ? it->second : PictureResponse{"no route (test)", {}};
            if (cb) cb(r);
        }});
        noteQueue(true);
    }
    void poll() override { if (autoDeliver && !inflight_.empty()) deliverAll(); }
    bool busy() const override { return !inflight_.empty(); }
    void deliverAll() {
        if (inflight_.empty()) return;
        auto batch = std::move(inflight_);
        inflight_.clear();
        for (auto& f : batch) {
            auto it = replies_.find(f.url);
            const HttpResponse& r = it != replies_.end() ? it->second : fallback;
            if (f.done) f.done(r);
        }
        noteQueue(!inflight_.empty());  // callbacks may have asked again
    }

private:
    struct Flight { std::string url; HttpCallback done; };
    std::map<std::string, HttpResponse> replies_;
    std::map<std::string, PictureResponse> pictures_;
    std::deque<Flight> inflight_;
};

}  // namespace engine
