/*
 * Resolves optional OpenGL entry points at run time and keeps them in the glext pointers. One
 * table lists each entry in lookup order with its name, its extension family, and two template
 * functions that store into or read from the matching typed pointer. That lets a single loop fill
 * pointers of different types. Loading first checks the extension list for each family, then asks
 * GLX for each advertised name in table order, stopping at the first miss. The index functions
 * expose the same table for inspection.
 */
#include "render/GlExtensions.h"

#include <GL/glx.h>

#include <cstring>
#include <type_traits>

namespace glext {
// Each pointer starts null and changes only through loadGlExtensionsFrom or clearGlExtensions.
PFNGLMULTITEXCOORD1DARBPROC glMultiTexCoord1dARB = nullptr;
PFNGLMULTITEXCOORD1DVARBPROC glMultiTexCoord1dvARB = nullptr;
PFNGLMULTITEXCOORD1FARBPROC glMultiTexCoord1fARB = nullptr;
PFNGLMULTITEXCOORD1FVARBPROC glMultiTexCoord1fvARB = nullptr;
PFNGLMULTITEXCOORD1IARBPROC glMultiTexCoord1iARB = nullptr;
PFNGLMULTITEXCOORD1IVARBPROC glMultiTexCoord1ivARB = nullptr;
PFNGLMULTITEXCOORD1SARBPROC glMultiTexCoord1sARB = nullptr;
PFNGLMULTITEXCOORD1SVARBPROC glMultiTexCoord1svARB = nullptr;
PFNGLMULTITEXCOORD2DARBPROC glMultiTexCoord2dARB = nullptr;
PFNGLMULTITEXCOORD2DVARBPROC glMultiTexCoord2dvARB = nullptr;
PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB = nullptr;
PFNGLMULTITEXCOORD2FVARBPROC glMultiTexCoord2fvARB = nullptr;
PFNGLMULTITEXCOORD2IARBPROC glMultiTexCoord2iARB = nullptr;
PFNGLMULTITEXCOORD2IVARBPROC glMultiTexCoord2ivARB = nullptr;
PFNGLMULTITEXCOORD2SARBPROC glMultiTexCoord2sARB = nullptr;
PFNGLMULTITEXCOORD2SVARBPROC glMultiTexCoord2svARB = nullptr;
PFNGLMULTITEXCOORD3DARBPROC glMultiTexCoord3dARB = nullptr;
PFNGLMULTITEXCOORD3DVARBPROC glMultiTexCoord3dvARB = nullptr;
PFNGLMULTITEXCOORD3FARBPROC glMultiTexCoord3fARB = nullptr;
PFNGLMULTITEXCOORD3FVARBPROC glMultiTexCoord3fvARB = nullptr;
PFNGLMULTITEXCOORD3IARBPROC glMultiTexCoord3iARB = nullptr;
PFNGLMULTITEXCOORD3IVARBPROC glMultiTexCoord3ivARB = nullptr;
PFNGLMULTITEXCOORD3SARBPROC glMultiTexCoord3sARB = nullptr;
PFNGLMULTITEXCOORD3SVARBPROC glMultiTexCoord3svARB = nullptr;
PFNGLMULTITEXCOORD4DARBPROC glMultiTexCoord4dARB = nullptr;
PFNGLMULTITEXCOORD4DVARBPROC glMultiTexCoord4dvARB = nullptr;
PFNGLMULTITEXCOORD4FARBPROC glMultiTexCoord4fARB = nullptr;
PFNGLMULTITEXCOORD4FVARBPROC glMultiTexCoord4fvARB = nullptr;
PFNGLMULTITEXCOORD4IARBPROC glMultiTexCoord4iARB = nullptr;
PFNGLMULTITEXCOORD4IVARBPROC glMultiTexCoord4ivARB = nullptr;
PFNGLMULTITEXCOORD4SARBPROC glMultiTexCoord4sARB = nullptr;
PFNGLMULTITEXCOORD4SVARBPROC glMultiTexCoord4svARB = nullptr;
PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
PFNGLPOINTPARAMETERFARBPROC glPointParameterfARB = nullptr;
PFNGLPOINTPARAMETERFVARBPROC glPointParameterfvARB = nullptr;
}  // namespace glext

namespace {

// Writes an untyped address into the typed pointer Slot.
template <auto* Slot>
void store(void* address) {
    using Pointer = std::remove_pointer_t<decltype(Slot)>;
    *Slot = reinterpret_cast<Pointer>(address);
}

// Reads the typed pointer Slot as an untyped address.
template <auto* Slot>
void* fetch() {
    return reinterpret_cast<void*>(*Slot);
}

struct EntryPoint {
    const char* name;
    bool pointParameters;  // true: GL_ARB_point_parameters, false: GL_ARB_multitexture
    void (*store)(void*);
    void* (*fetch)();
};

// #name makes the lookup string from the same identifier that selects the slot, so a row's name
// and its pointer cannot disagree.
#define VANTAR_ENTRY(name, point) {#name, point, &store<&glext::name>, &fetch<&glext::name>}

// The lookup order.
const EntryPoint kEntryPoints[] = {
    VANTAR_ENTRY(glMultiTexCoord1dARB, false),  VANTAR_ENTRY(glMultiTexCoord1dvARB, false),
    VANTAR_ENTRY(glMultiTexCoord1fARB, false),  VANTAR_ENTRY(glMultiTexCoord1fvARB, false),
    VANTAR_ENTRY(glMultiTexCoord1iARB, false),  VANTAR_ENTRY(glMultiTexCoord1ivARB, false),
    VANTAR_ENTRY(glMultiTexCoord1sARB, false),  VANTAR_ENTRY(glMultiTexCoord1svARB, false),
    VANTAR_ENTRY(glMultiTexCoord2dARB, false),  VANTAR_ENTRY(glMultiTexCoord2dvARB, false),
    VANTAR_ENTRY(glMultiTexCoord2fARB, false),  VANTAR_ENTRY(glMultiTexCoord2fvARB, false),
    VANTAR_ENTRY(glMultiTexCoord2iARB, false),  VANTAR_ENTRY(glMultiTexCoord2ivARB, false),
    VANTAR_ENTRY(glMultiTexCoord2sARB, false),  VANTAR_ENTRY(glMultiTexCoord2svARB, false),
    VANTAR_ENTRY(glMultiTexCoord3dARB, false),  VANTAR_ENTRY(glMultiTexCoord3dvARB, false),
    VANTAR_ENTRY(glMultiTexCoord3fARB, false),  VANTAR_ENTRY(glMultiTexCoord3fvARB, false),
    VANTAR_ENTRY(glMultiTexCoord3iARB, false),  VANTAR_ENTRY(glMultiTexCoord3ivARB, false),
    VANTAR_ENTRY(glMultiTexCoord3sARB, false),  VANTAR_ENTRY(glMultiTexCoord3svARB, false),
    VANTAR_ENTRY(glMultiTexCoord4dARB, false),  VANTAR_ENTRY(glMultiTexCoord4dvARB, false),
    VANTAR_ENTRY(glMultiTexCoord4fARB, false),  VANTAR_ENTRY(glMultiTexCoord4fvARB, false),
    VANTAR_ENTRY(glMultiTexCoord4iARB, false),  VANTAR_ENTRY(glMultiTexCoord4ivARB, false),
    VANTAR_ENTRY(glMultiTexCoord4sARB, false),  VANTAR_ENTRY(glMultiTexCoord4svARB, false),
    VANTAR_ENTRY(glActiveTextureARB, false),    VANTAR_ENTRY(glClientActiveTextureARB, false),
    VANTAR_ENTRY(glPointParameterfARB, true),   VANTAR_ENTRY(glPointParameterfvARB, true),
};

#undef VANTAR_ENTRY

// This is 36 rows, and the index functions check their bounds against it.
constexpr int kEntryCount = static_cast<int>(sizeof kEntryPoints / sizeof kEntryPoints[0]);

// True when the space-separated list contains name as a whole word; false for a null list.
bool listsExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t length = std::strlen(name);
    // After a match that is not a whole word, the search resumes length characters further on. In
    // the list "GL_ARB_multitexture_ext GL_ARB_multitexture", the first hit is followed by '_' and
    // rejected; the second ends at the terminator and is accepted.
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        // p[-1] is read only when p lies past the start of the list.
        const bool startsWord = p == list || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

}  // namespace

bool loadGlExtensions() {
    // The platform lookup answers for any name, even without a context, so the current
    // context's extension list decides whether a name exists. Null without a context.
    return loadGlExtensionsFrom(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
}

bool loadGlExtensionsFrom(const char* extensions) {
    const bool multitexture = listsExtension(extensions, "GL_ARB_multitexture");
    const bool pointParameters = listsExtension(extensions, "GL_ARB_point_parameters");

    for (const EntryPoint& entry : kEntryPoints) {
        // Each row needs only its own family's extension, so a context with multitexture but no
        // point parameters still fills the first 34 pointers.
        const bool advertised = entry.pointParameters ? pointParameters : multitexture;
        void* address = nullptr;
        if (advertised)
            address = reinterpret_cast<void*>(
                glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(entry.name)));
        // Stored before the test, so a missed name leaves its pointer null. With only
        // GL_ARB_multitexture listed, rows 0 to 33 are filled, row 34 is set to null, the loop
        // returns false, and row 35 keeps its old value.
        entry.store(address);
        if (!address) return false;
    }
    return true;
}

void clearGlExtensions() {
    // Resets every slot, including any that a failed load left untouched.
    for (const EntryPoint& entry : kEntryPoints) entry.store(nullptr);
}

int glExtensionCount() { return kEntryCount; }

const char* glExtensionName(int index) {
    return index >= 0 && index < kEntryCount ? kEntryPoints[index].name : nullptr;
}

void* glExtensionPointer(int index) {
    // Returns the pointer's current value, which reflects the last load or clear.
    return index >= 0 && index < kEntryCount ? kEntryPoints[index].fetch() : nullptr;
}
