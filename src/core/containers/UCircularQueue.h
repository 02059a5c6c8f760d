// Bounded first-in first-out ring that drops its oldest element when full.
#pragma once

template <typename T, int N>
class UCircularQueue {
public:
    UCircularQueue() : Size(0), Head(-1), Tail(0), MaxSize(N) {}

    void reset()
    {
        Size = 0;
        Head = -1;
        Tail = 0;
    }

    void enqueue(const T& value)
    {
        Step(Head);
        if (++Size > MaxSize) {
            Step(Tail);  // full: the oldest goes
            Size = MaxSize;
        }
        Elements[Head] = value;
    }

    // Drops the oldest element; callers test Size first.
    void dequeue()
    {
        Step(Tail);
        --Size;
    }

    // The i-th newest element: 0 is the newest, Size - 1 the oldest.
    T& operator[](int i)
    {
        int index = Head - i;
        if (index < 0) index += MaxSize;
        return Elements[index];
    }

    bool IsEmpty() const { return Size == 0; }
    T& Oldest() { return Elements[Tail]; }

    int Size;
    int Head;
    int Tail;
    int MaxSize;
    T Elements[N];

private:
    void Step(int& index) const
    {
        if (++index > MaxSize - 1) index = 0;
    }
};
