/*
 * Installs one of two factories in program().methodWindows that turn a window name into a window
 * when it is asked for. Both look the name up with FindMethodLayout. With a layout, the first
 * builds a full MethodForm and the second builds only the grid on a plain window. Either way the
 * window is then tied to the file, start/stop and new-series keys.
 */
#include "methods/grid/install_method_windows.h"

#include "core/program.h"
#include "methods/grid/method_form.h"
#include "methods/grid/method_grid_setup.h"
#include "methods/toolbar/file_keys.h"
#include "methods/toolbar/new_series.h"
#include "methods/toolbar/start_stop.h"

void InstallMethodWindows() {
    program().methodWindows.setFactory([](const QString& name) -> std::unique_ptr<MethodWindow> {
        if (const MethodLayout* layout = FindMethodLayout(name)) {
            auto window = std::make_unique<MethodForm>(*layout);
            ConnectFileKeys(*window);
            ConnectStartStopKeys(*window);
            ConnectNewSeriesKeys(*window);
            return window;
        }
        // A name with no layout gets a plain window with no grid set-up and no keys connected.
        return std::make_unique<PlainMethodWindow>(name);
    });
}

void InstallWidgetFreeMethodWindows() {
    program().methodWindows.setFactory([](const QString& name) {
        auto window = std::make_unique<PlainMethodWindow>(name);
        if (const MethodLayout* layout = FindMethodLayout(name)) {
            BuildMethodGrid(window->grid(), *layout, program().config);
            window->setCaption(layout->designCaption.toString());
            ConnectFileKeys(*window);
            ConnectStartStopKeys(*window);
            ConnectNewSeriesKeys(*window);
        }
        return window;
    });
}
