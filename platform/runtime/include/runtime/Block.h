// Block<R(Args...)>: a callable that is shared, not copied, when stored or passed on, like
// the platform's blocks. An empty block does nothing when called and answers R{}.
#pragma once

#include <functional>
#include <memory>
#include <utility>

template <class Signature>
class Block;

template <class R, class... Args>
class Block<R(Args...)> {
  public:
    Block() = default;
    template <class F>
    requires std::is_invocable_r_v<R, F&, Args...> &&
        (!std::is_same_v<std::decay_t<F>, Block>)Block(F&& function)
        : function_(std::make_shared<const std::function<R(Args...)>>(std::forward<F>(function))) {}

    R operator()(Args... args) const {
        if (!function_) return R();
        return (*function_)(std::forward<Args>(args)...);
    }
    explicit operator bool() const { return function_ != nullptr; }

  private:
    std::shared_ptr<const std::function<R(Args...)>> function_;
};
