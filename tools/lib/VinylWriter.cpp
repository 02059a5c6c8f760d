// Vector vinyl containers and the car alignment database.
#include "lib/VinylWriter.h"

#include "lib/ChunkWriter.h"

namespace VinylWriter {

// Turns plain source structs into nested chunks on a ChunkWriter. AddVinyl writes one vinyl
// container and hands each path set to AddPathSet, which nests a container of its own, while
// AddCarAlignmentDB writes a separate database container. In each container a header carries the
// counts and AddArray writes the raw records they describe. Nothing is kept between calls, so the
// order of calls is the order of the output.
ColorUnion Rgba(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    ColorUnion c;
    c.ColorRGBA = {r, g, b, a};
    return c;
}

namespace {
// An empty vector still adds its chunk, with a null pointer and size zero. Items are written as
// raw memory, so T must be a plain record.
template <typename T>
void AddArray(ChunkWriter& writer, unsigned int id, const std::vector<T>& items)
{
    writer.AddChunk(id, items.empty() ? nullptr : items.data(), items.size() * sizeof(T));
}

void AddPathSet(ChunkWriter& writer, const PathSetSource& s)
{
    writer.BeginChunk(BCHUNK_VINYL_PATH_SET);
    PathSet header{};
    // An override of zero or more changes the header only: 3 paths with an override of 5 give a
    // header count of 5 and 3 path records.
    header.m_NumPaths = s.numPathsOverride >= 0 ? s.numPathsOverride : static_cast<int>(s.paths.size());
    header.m_NumVectors = static_cast<int>(s.vectors.size());
    writer.AddChunk(BCHUNK_PATH_SET_HEADER, &header, sizeof(header));
    AddArray(writer, BCHUNK_PATH_SET_PATHS, s.paths);
    AddArray(writer, BCHUNK_PATH_SET_VECTORS, s.vectors);
    // An effect whose flag is off gets no chunk at all, not a zeroed one.
    if (s.hasFill) writer.AddChunk(BCHUNK_PATH_SET_FILL, &s.fill, sizeof(s.fill));
    if (s.hasStroke) writer.AddChunk(BCHUNK_PATH_SET_STROKE, &s.stroke, sizeof(s.stroke));
    if (s.hasGradient) writer.AddChunk(BCHUNK_PATH_SET_GRADIENT, &s.gradient, sizeof(s.gradient));
    writer.EndChunk();
}
}  // namespace

void AddVinyl(ChunkWriter& writer, const VinylSource& v)
{
    writer.AddPaddingChunk(16);
    writer.BeginChunk(BCHUNK_VINYL);
    struct {
        unsigned int links[2];
        unsigned int numPathSets;
        unsigned int pathSets;
        unsigned int nameHash;
        bVector2 center;
    } header = {{0, 0}, static_cast<unsigned int>(v.pathSets.size()), 0, v.nameHash, v.center};
    // Catches a change in the size of Vinyl, but not two fields of equal size changing places.
    static_assert(sizeof(header) == sizeof(Vinyl));
    // One zero word per path set, so only the table's length depends on the source.
    const std::vector<unsigned int> table(v.pathSets.size(), 0);
    if (v.tableFirst) AddArray(writer, BCHUNK_VINYL_PATH_SET_TABLE, table);
    writer.AddChunk(BCHUNK_VINYL_HEADER, &header, sizeof(header));
    if (!v.tableFirst) AddArray(writer, BCHUNK_VINYL_PATH_SET_TABLE, table);
    for (const PathSetSource& s : v.pathSets) AddPathSet(writer, s);
    writer.EndChunk();
}

void AddCarAlignmentDB(ChunkWriter& writer, const AlignmentSource& db)
{
    writer.AddPaddingChunk(16);
    writer.BeginChunk(BCHUNK_CAR_ALIGNMENT_DB);
    CarAlignmentDB header{};
    // Points per car, taken from the source as given: 2 cars with 4 points each go with 8 entries
    // in points.
    header.m_NumPoints = db.numPoints;
    header.m_NumCars = static_cast<int>(db.cars.size());
    header.m_BaseCar = db.baseCar;
    header.m_NumVinyls = static_cast<int>(db.vinyls.size());
    writer.AddChunk(BCHUNK_CAR_ALIGNMENT_HEADER, &header, sizeof(header));
    AddArray(writer, BCHUNK_CAR_ALIGNMENT_CARS, db.cars);
    AddArray(writer, BCHUNK_CAR_ALIGNMENT_POINTS, db.points);
    AddArray(writer, BCHUNK_CAR_ALIGNMENT_VINYLS, db.vinyls);
    writer.EndChunk();
}

}  // namespace VinylWriter
