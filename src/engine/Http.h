#pragma once
// HTTP client: form posts, gets and picture downloads; completions are delivered on the main
// thread by poll().
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Picture.h"
#include "engine/PollHint.h"

namespace engine {

struct HttpResponse {
    int status = 0;      // HTTP status, 0 when no reply arrived
    std::string error;   // transport error text, empty on a reply
    std::string body;    // reply text or bytes
    bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

// A downloaded and decoded picture, or why there is none.
struct PictureResponse {
    std::string error;  // transport, status or decoding failure; empty on success
    Picture picture;
    bool ok() const { return error.empty() && !picture.empty(); }
};

using HttpForm = std::vector<std::pair<std::string, std::string>>;
using HttpCallback = std::function<void(const HttpResponse&)>;
// The receiver may take the picture out of the response (it is not used afterwards), so that
// pixels up to the size cap are never copied on the main thread.
using PictureCallback = std::function<void(PictureResponse&)>;

class Http : public PollHint {
public:
    virtual ~Http() = default;
    virtual void post(const std::string& url, const HttpForm& form, HttpCallback done) = 0;
    virtual void get(const std::string& url, HttpCallback done) = 0;
    // Downloads a picture (GET) and decodes it away from the main thread.
    virtual void getPicture(const std::string& url, PictureCallback done) = 0;
    // Delivers finished requests' callbacks; the engine calls it once per frame.
    virtual void poll() = 0;
    // Whether requests are still in flight.
    virtual bool busy() const = 0;
};

}  // namespace engine
