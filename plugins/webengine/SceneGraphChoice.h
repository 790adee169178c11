#pragma once
// Whether the plugin sets Qt Quick's software back end for the web view. Only where OpenGL
// would render in software anyway (Mesa's llvmpipe, softpipe or swrast): there the OpenGL
// route only adds the driver, GL contexts and copies, and with the software back end the
// engine draws its pages without GL too. Asking OpenGL for its renderer's name would load
// that driver (60 ms and 60 MB here), so this reads what decides Mesa's choice instead.
// Knows nothing of windows; the plugin gathers the facts.

namespace scenegraph {

struct Facts {
  bool userChose = false;       // QT_QUICK_BACKEND, QSG_RHI_BACKEND or QMLSCENE_DEVICE is set
  bool softwareForced = false;  // LIBGL_ALWAYS_SOFTWARE says yes
  bool gpuDevice = false;       // a DRM render node or an NVIDIA device this user may open
  bool x11 = false;             // the windows are on an X server
  bool x11HandsOutGpu = false;  // it offers DRI3, DRI2 or NVIDIA's GLX
};

// Mesa renders in software when it is told to, when there is no device to render on, or
// when the X server hands out none (Xvfb, a remote display). Any doubt keeps OpenGL; a
// back end the user chose stays.
inline bool chooseSoftware(const Facts &facts) {
  if (facts.userChose) return false;
  if (facts.softwareForced) return true;
  if (!facts.gpuDevice) return true;
  return facts.x11 && !facts.x11HandsOutGpu;
}

}  // namespace scenegraph
