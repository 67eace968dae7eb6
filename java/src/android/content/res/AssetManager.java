package android.content.res;

/**
 * Stand-in for Android's asset manager off Android: the assets are the files
 * below a root folder. The native asset functions read {@code root}.
 */
public final class AssetManager {
    private final String root;

    public AssetManager(String root) {
        this.root = root;
    }

    public String getRoot() {
        return root;
    }
}
