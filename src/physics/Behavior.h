// Base of the physics object's behaviours.
#pragma once

// Interim: only what the owning behaviour list needs — a virtual destructor and
// the static Destroy it calls; the behaviour interface itself grows here later.
class Behavior {
public:
    virtual ~Behavior();

    // Deletes a non-null behaviour through its virtual destructor.
    static void Destroy(Behavior* behavior);
};
