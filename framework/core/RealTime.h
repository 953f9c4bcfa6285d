#pragma once

// Marks a function as real-time code for clang: its type carries the "nonblocking" effect, and a
// build with the real-time sanitizer (-fsanitize=realtime) treats every call into it as a real-time
// context, in which an allocation, a lock or a blocking system call reached from it is reported and
// ends the program. Put it after the parameter list (and noexcept), before `override`:
//
//     void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) KESH_NONBLOCKING override;
//
// KESH_BLOCKING marks a function that may block, so that the sanitizer reports any call to it from
// real-time code. Both expand to nothing on compilers without the attributes.
#if defined(__clang__) && defined(__has_cpp_attribute)
 #if __has_cpp_attribute(clang::nonblocking) && __has_cpp_attribute(clang::blocking)
  #define KESH_NONBLOCKING [[clang::nonblocking]]
  #define KESH_BLOCKING [[clang::blocking]]
 #endif
#endif

#ifndef KESH_NONBLOCKING
 #define KESH_NONBLOCKING
 #define KESH_BLOCKING
#endif
