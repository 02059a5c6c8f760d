// A loaded texture as the world reads it.
// Interim: only the name hash; no texture loads yet, so no record exists.
#pragma once

struct TextureInfo {
    unsigned int NameHash;
};
