#pragma once

// One process-wide instance of T, made on first use and never deleted.
template <typename T>
class CMlSingleton {
public:
    static T* GetInstance()
    {
        // The local static makes the first creation safe when two threads
        // ask at once; later calls just read the pointer.
        static T* const created = (m_pInstance = new T);
        (void)created;
        return m_pInstance;
    }

protected:
    CMlSingleton() = default;

private:
    static inline T* m_pInstance = nullptr;
};
