import java.io.File;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayList;
import java.util.List;

/**
 * Starts the driver the way Android loads an app: its classes come from a
 * class loader of their own, not from the VM's system class loader. A
 * FindClass on a thread with no Java frames (a thread the library started)
 * looks in the system loader only, so it cannot see the app's classes here
 * either, just as on a phone.
 *
 *   java -cp LAUNCHER_DIR AppLauncher APP_CLASSPATH MAIN_CLASS ARGS...
 */
public final class AppLauncher {
    private AppLauncher() {}

    public static void main(String[] args) throws Exception {
        List<URL> urls = new ArrayList<>();
        for (String entry : args[0].split(File.pathSeparator)) urls.add(new File(entry).toURI().toURL());
        ClassLoader app = new URLClassLoader(urls.toArray(new URL[0]), ClassLoader.getPlatformClassLoader());
        String[] rest = new String[args.length - 2];
        System.arraycopy(args, 2, rest, 0, rest.length);
        Method main = Class.forName(args[1], true, app).getMethod("main", String[].class);
        main.invoke(null, (Object) rest);
    }
}
