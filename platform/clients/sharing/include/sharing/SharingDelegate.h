// The sharing delegate protocol: how a share dialog tells its delegate how the share ended.
// The dialog sends exactly one of the three messages, through the runtime, to a delegate
// whose class answers it; the sharer is the dialog.
//
//   sharer:didCompleteWithResults:  void (id self, SEL, NSObject* sharer, NSDictionary* results)
//   sharer:didFailWithError:        void (id self, SEL, NSObject* sharer, NSError* error)
//   sharerDidCancel:                void (id self, SEL, NSObject* sharer)
#pragma once

inline constexpr const char* kSharingDelegateProtocol = "SharingDelegate";
inline constexpr const char* kSharerDidCompleteSelector = "sharer:didCompleteWithResults:";
inline constexpr const char* kSharerDidFailSelector = "sharer:didFailWithError:";
inline constexpr const char* kSharerDidCancelSelector = "sharerDidCancel:";
