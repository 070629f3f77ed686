// A process-wide instance of T that lives in a function-local static:
// made on first use (the language guards the initialisation) and destroyed
// when the program exits. T makes SingleTon<T> a friend when its own
// constructor is not public.
#pragma once

template <class T>
class SingleTon {
public:
    virtual ~SingleTon() = default;

    static T* getInstance() {
        static T s_instance;
        return &s_instance;
    }
};
